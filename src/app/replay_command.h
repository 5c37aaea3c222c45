#pragma once
// Replaying captures (`village --capture FILE.json` records one in the window):
//
//   village replay play.json                         headless, prints the final state summary
//   village replay play.json --until 42 --screenshot at42.png
//   village replay play.json --window                watch it in the window
//   village replay play.json --record play.mp4       the existing recorder, at 60 fps
//
// A capture starts from the state it was taken in: its saves and key-value entries are put into a fresh
// folder under the temporary folder (or into --data-dir, which must hold no save), never into the
// player's own data folder. A capture of another scene file or another version of the game is refused
// (exit 2) with both named. `village --headless --input play.json` replays it the same way.
#include <string>

#include "app/run_options.h"

namespace CLI {
class App;
}

namespace app {

class RecordCommand;

// When `run.inputFile` is a capture: checks it suits this build and scene, takes its seed and screen size,
// and starts its data folder from the capture's start. 0 when the run may go on (also when the file is a
// hand-written timeline or unreadable: the session reports that), else the exit code after a message.
int PrepareCaptureRun(RunOptions& run, bool* isCapture = nullptr);

struct ReplayOptions {
  RunOptions run;
  bool window = false;
  std::string record;
};

class ReplayCommand {
 public:
  explicit ReplayCommand(CLI::App& cli);
  bool parsed() const;
  int Run(RecordCommand& recorder);

 private:
  CLI::App* command_ = nullptr;
  ReplayOptions options_;
};

}  // namespace app
