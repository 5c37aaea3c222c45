/*
 * Holds the closing part of the help as one fixed text: controls, capture and replay, scene
 * reloading, files, environment and exit status. The function takes no input and reads no
 * settings. Nothing ties the statements about folders, defaults and exit codes to the code that
 * carries them out, so a change of behaviour there needs a matching edit here.
 */
#include "app/help_text.h"

namespace app {

// Builds a new string from a raw literal on each call. `$VILLAGE_DATA_DIR` and `~` stay as typed
// instead of being replaced by the folders of the machine it runs on, so the text does not depend
// on the user or the environment.
std::string HelpFooter() {
  // Line breaks and spaces inside the literal reach the reader unchanged, and a comment put
  // between its lines would be printed too. Descriptions start after 24 characters; a term too
  // long for that, such as `LC_ALL, LC_MESSAGES, LANG`, which ends at 27 with its indent, has its
  // description on the next line. A closing parenthesis followed directly by a double quote ends
  // the literal, so the text must not contain that pair. The search order for the data folder
  // stands under both Files and Environment: change them together.
  return R"(Controls:
  mouse drag, touch     press anywhere in the window and drag: the joystick appears under the pointer
                        and the character walks the way it is pushed; let go to stop
  W A S D, arrow keys   walk (two keys at once for a diagonal) while no pointer holds the joystick
  click, tap            buttons: the settings gear under the top bar, panels, the completion panel
  walking up to things  strikes houses, picks up what spilled out, fills task circles and pays
                        into price boards by standing on them
  closing the window    saves and quits; the game pauses while its window is in the background

Capturing and replaying a game (for reports of what went wrong):
  village --capture bug.json
                        play in the window; every input, pause and window size is recorded with the
                        saves and key-value entries the game started from (written twice a second)
  village replay bug.json
                        replays it headless from that start in a fresh folder under /tmp (never in the
                        player's own) and prints the final state; --until 42 --screenshot at42.png stops
                        at 42 s and saves the picture, --window shows it, --record bug.mp4 films it;
                        a capture of another scene file or game version is refused (exit 2)

Reloading edited scene files while the game runs (for designers):
  cp assets/scenes/village.json /tmp/v.json && village --watch --scene /tmp/v.json
                        edit a price in /tmp/v.json (or a template, or a table) and save: the scene
                        reloads in place with the saves re-applied and the player where they stood,
                        and the log says "reloaded v.json in 38 ms"; a file that does not load shows
                        the loader's message (file, line and column, object, field) on a panel while
                        the last good scene runs on, until it is fixed

Files:
  DATA/worldData.txt, DATA/inventoryData.txt
                        the saved village and inventory, DATA being the data folder
                        ($VILLAGE_DATA_DIR, else $XDG_DATA_HOME/village, else ~/.local/share/village)
  DATA/prefs.sqlite     settings and the key-value store
  DATA/attribution_outbox.sqlite
                        tracked attribution items not yet delivered (see village events)
  DATA/village.log      the run's log (the run before it: village.previous.log)
  DATA/village.lock     held by the game using the folder
  PREFIX/share/games/village
                        the game's scenes, tables, sounds and sprites, found from the executable's own
                        path (/usr/share/games/village for /usr/games/village)

Environment:
  VILLAGE_DATA_DIR      the data folder when there is no --data-dir
  XDG_DATA_HOME         the data folder is $XDG_DATA_HOME/village when neither is set
  VILLAGE_ASSETS_DIR    the assets folder, instead of the one found from the executable's path
  VILLAGE_COLLECTOR_URL
                        the attribution collector when there is no --collector (else none)
  VILLAGE_COLLECTOR_PROXY
                        the proxy for an https:// collector when there is no --collector-proxy
  LC_ALL, LC_MESSAGES, LANG
                        the language when there is no --lang and no setting (unset or C: Japanese)
  SDL_VIDEODRIVER       offscreen: draw without a display (screenshots, recordings)

Exit status:
  0                     success (autoplay: the village was completed)
  1                     a failed run: progress could not be saved, the data folder is in use or
                        cannot be written, the assets cannot be found
  2                     bad arguments or a bad input file (scene, template, timeline, table)
)";
}

}  // namespace app
