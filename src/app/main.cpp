// village: runs the game (in a window, or headless on the fixed clock) and its tools.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/autoplay_command.h"
#include "app/balance_command.h"
#include "app/bench_command.h"
#include "app/events_command.h"
#include "app/global_options.h"
#include "app/headless_runner.h"
#include "app/help_text.h"
#include "app/language_option.h"
#include "app/record_command.h"
#include "app/replay_command.h"
#include "app/run_guard.h"
#include "app/run_options.h"
#include "app/stop_signal.h"
#include "app/trace_option.h"
#include "app/window_runner.h"
#include "backend/audio/device_sound_player.h"
#include "build_info.h"
#include "platform/attribution/attribution_client.h"
#include "platform/attribution/collector_address.h"
#include "platform/attribution/outbox_listing.h"
#include "platform/core/utf8_text.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/assets_location.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "sound/sound_command.h"

namespace {

// A variable that is set but empty counts as no display. SDL_VIDEODRIVER counts too, so once main
// has set it to "offscreen", this returns true and the later display check lets the run through.
bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(variable); value && *value) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver;
}

// Loads a scene or template file without running it, with every check a run's loading makes;
// reports the first problem.
int Validate(const std::string& file) {
  // The engine lives only for this check, so nothing the file loads outlasts the call. Loading
  // reports problems by throwing, which is why a normal return from the loader is enough to print
  // "ok".
  engine::Engine engine;
  try {
    engine::SceneLoader::LoadSceneOrTemplate(engine, file);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "village: %s\n", engine::Utf8Text::Escaped(error.what()).c_str());
    // Exit code 2 stands for input that was refused, as with a bad flag in main; 1 is kept for
    // runs that could not start.
    return 2;
  }
  std::printf("%s: ok\n", engine::Utf8Text::Escaped(file).c_str());
  return 0;
}

// A year is 31,536,000 s, which at 60 frames a second makes 1,892,160,000 frames, below the int
// limit of 2,147,483,647. Raising this cap means checking that product again.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;  // a year of game time; frames stay within int
// Stays under the int limit too, so a frame counter can pass the last frame without overflowing.
constexpr int kMaxFrames = 2'000'000'000;

// NaN and infinity pass CLI11's own number checks; these refuse them.
CLI::Validator SecondsCheck() {
  // CLI11 takes an empty string from the function as acceptance and any other text as the error to
  // show.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // strtod leaves `end` at the first character it could not use: at the start for text with
        // no number, at the "s" for "10s". Both are refused below, so only a text that is a number
        // to its end passes.
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        // The isfinite test is needed for NaN, because both range comparisons are false for it. It
        // also catches "1e400", which strtod turns into infinity.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value <= 0 || value > kMaxSeconds)
          return "must be a number of seconds above 0 and at most " +
                 std::to_string(static_cast<long>(kMaxSeconds)) + ", got " + text;
        return "";
      },
      "SECONDS");
}

// The game, its validator and its sounds need the assets; not finding them is a failed run (a broken
// install).
bool AssetsFound() {
  engine::AssetsLocation::Search search = engine::AssetsLocation::Locate();
  if (search.found()) return true;
  std::fprintf(stderr, "village: %s\n", engine::AssetsLocation::Problem(search).c_str());
  return false;
}

// Upper limit for each side of --size; it has five digits at most, which the %5d in ParseSize
// relies on.
constexpr int kMaxWindowSide = 8192;

// Returns true only for a whole "WxH" within the limits. On failure `width` or `height` may
// already be overwritten ("540x" sets the width to 540), so the caller must not go on with them.
bool ParseSize(const std::string& text, int& width, int& height) {
  char rest = 0;
  // The trailing %c catches leftovers: "540x960" converts two fields and passes, "540x960p"
  // converts three and fails. %5d stops after five digits, so a huge number cannot overflow;
  // "123456x960" fails because a 6 stands where the x should be.
  return std::sscanf(text.c_str(), "%5dx%5d%c", &width, &height, &rest) == 2 && width >= 16 && height >= 16 &&
         width <= kMaxWindowSide && height <= kMaxWindowSide;
}

}  // namespace

// Flags are checked first, then each subcommand returns from its own branch, and what remains is
// the plain game run. The order of the branches matters: each one sees only the settings applied
// above it.
int main(int argc, char** argv) {
  CLI::App cli{"village: a village-building casual game. Without a subcommand it runs the game.", "village"};
  // No subcommand is valid and means the game itself; two at once are a parse error.
  cli.require_subcommand(0, 1);
  cli.set_version_flag("--version", std::string("village ") + village_build::kVersion,
                       "print the version and exit");
  // Shared by the game run and the `events` subcommand, whose --data-dir writes into the same
  // field.
  app::RunOptions options;
  std::string size;
  cli.add_flag("--headless", options.headless, "run without a window on the fixed clock (1/60 s frames)");
  cli.add_option("--seconds", options.seconds, "game seconds to run (headless default 10; at most a year)")
      ->check(SecondsCheck());
  cli.add_option("--frames", options.frames, "frames to run (overrides --seconds; 1 to 2000000000)")
      ->check(CLI::Range(1, kMaxFrames));
  cli.add_option("--scene", options.scene, "scene file (default: the village)");
  // The option is kept so that main can later tell an empty --data-dir from one that was not
  // given.
  CLI::Option* dataDirOption =
      cli.add_option("--data-dir", options.dataDir,
                     "persistent data folder (default: $VILLAGE_DATA_DIR, else $XDG_DATA_HOME/village, else "
                     "~/.local/share/village)");
  cli.add_option("--seed", options.seed, "seed of the random source");
  cli.add_option("--input", options.inputFile, "scripted input timeline or capture (JSON)");
  cli.add_option(
      "--capture", options.captureFile,
      "record the run (input, pauses, window size, start state) into this file for `village replay`");
  cli.add_flag("--watch", options.watch,
               "reload the scene in place when it, a template or a table it uses changes on disk");
  cli.add_option(
      "--screenshot", options.screenshot,
      "render the last frame into this PNG file (off-screen when there is no display, also with --headless)");
  cli.add_option("--size", size, "window size WxH (default 540x960)");
  cli.add_flag("--quiet", options.quiet,
               "print no summary and no information lines, only warnings and errors");
  cli.add_option("--safe-area-top", options.safeAreaTop, "simulated notch height in pixels")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--safe-area-bottom", options.safeAreaBottom, "simulated gesture-bar height in pixels")
      ->check(CLI::NonNegativeNumber);
  app::AddLanguageOption(cli);
  app::AddTraceOption(cli);
  std::string collector;
  cli.add_option("--collector", collector,
                 "attribution collector address (https://..., or http:// to loopback; default: "
                 "$VILLAGE_COLLECTOR_URL, else none and nothing leaves the machine)");
  std::string collectorProxy;
  cli.add_option("--collector-proxy", collectorProxy,
                 "proxy for an https:// collector (http://host:port, socks5h://host:port; default: "
                 "$VILLAGE_COLLECTOR_PROXY, else a direct connection: http_proxy and the like are not used)");

  std::string validateFile;
  CLI::App* validate = cli.add_subcommand("validate", "check a scene or template file without running it");
  validate->add_option("file", validateFile, "the file")->required();

  CLI::App* events =
      cli.add_subcommand("events", "list the attribution outbox: tracked items not yet delivered");
  CLI::Option* eventsDataDirOption =
      events->add_option("--data-dir", options.dataDir, "persistent data folder holding the outbox");

  SoundCommandOptions soundOptions;
  bool playSound = false;
  CLI::App* sound = cli.add_subcommand("sound", "export or play one sound of the sound table");
  sound->add_option("key", soundOptions.key, "the sound key (SE_TakeItem, BGM_Normal, ...)")->required();
  sound->add_option("--out", soundOptions.out, "WAV file to write");
  sound->add_option("--pitch", soundOptions.pitch, "pitch as in the game: 1.5 is a fifth higher (default 1)");
  sound->add_option("--table", soundOptions.table, "sound table (default: sounds/SoundMasterData.json)");
  sound->add_flag("--play", playSound, "also play it on the sound card");

  app::AutoplayOptions autoplayOptions;
  CLI::App* autoplay = app::AddAutoplayCommand(cli, autoplayOptions);
  // These objects register their subcommands on construction, and the parser writes into their
  // fields, so they must exist before parse and stay in place through it. `record` is also handed
  // to the replay command.
  app::RecordCommand record(cli);
  app::BenchCommand bench(cli);
  app::BalanceCommand balance(cli);
  app::ReplayCommand replay(cli);

  app::GlobalOptions::AcceptAfterSubcommands(cli);
  // After the subcommands, which would inherit it.
  cli.footer(app::GlobalOptions::Placement(cli) + "\n\n" + app::HelpFooter());
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 throws for --help and --version as well, with exit code 0; cli.exit prints their text.
    // Real errors take the path below, which returns 2 in place of CLI11's own codes.
    if (error.get_exit_code() == 0) return cli.exit(error);  // --help, --version
    // The refused value is quoted in the message: shown escaped where it is not valid UTF-8.
    std::fprintf(stderr, "village: %s\nRun with --help for more information.\n",
                 engine::Utf8Text::Escaped(error.what()).c_str());
    return 2;
  }
  if (std::string misuse = app::GlobalOptions::Misuse(cli); !misuse.empty()) {
    std::fprintf(stderr, "village: %s\n", misuse.c_str());
    return 2;
  }
  if (app::GlobalOptions::Quiet(cli)) engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  // Without --size the width and height keep the values RunOptions starts with.
  if (!size.empty() && !ParseSize(size, options.width, options.height)) {
    std::fprintf(stderr, "village: --size wants WxH with each side 16 to %d, e.g. 540x960, got \"%s\"\n",
                 kMaxWindowSide, engine::Utf8Text::Escaped(size).c_str());
    return 2;
  }
  // Only checked here, so that a bad address is refused whichever subcommand was given. It takes
  // effect further down, after validate, events and replay have returned.
  if (!collector.empty()) {
    if (std::string refusal = engine::attribution::CollectorAddress::Refusal(collector); !refusal.empty()) {
      std::fprintf(stderr, "village: --collector: %s\n", engine::Utf8Text::Escaped(refusal).c_str());
      return 2;
    }
  }
  // `events` is exempt because it lists the outbox in the data folder, so it still works in an
  // install with missing assets.
  if (!events->parsed() && !AssetsFound()) return 1;
  if (autoplay->parsed()) return app::RunAutoplay(autoplayOptions);
  if (balance.parsed()) return balance.Run();
  // `--data-dir ""`, as from an unset shell variable, gives a count of 1 and an empty path.
  // Without this check the run would quietly use the default folder.
  if ((dataDirOption->count() > 0 || eventsDataDirOption->count() > 0) && options.dataDir.empty()) {
    std::fprintf(stderr, "village: --data-dir needs a folder path, got an empty one\n");
    return 2;
  }
  if (!collectorProxy.empty()) {
    if (std::string refusal = engine::attribution::CollectorAddress::ProxyRefusal(collectorProxy);
        !refusal.empty()) {
      std::fprintf(stderr, "village: --collector-proxy: %s\n", refusal.c_str());
      return 2;
    }
    // Applied at once, so it also holds for the events and replay branches below.
    engine::attribution::CollectorAddress::SetProxy(collectorProxy);
  }
  if (validate->parsed()) return Validate(validateFile);
  // DataFolder has not been set at this point, so the command is given the path itself.
  if (events->parsed()) return app::RunEventsCommand(options.dataDir);
  if (replay.parsed()) return replay.Run(record);
  // A non-zero result is the exit code to end with; zero means carry on.
  if (int code = app::PrepareCaptureRun(options)) return code;
  if (!options.dataDir.empty()) engine::DataFolder::Set(options.dataDir);
  if (!collector.empty()) engine::attribution::CollectorAddress::SetDefault(collector);
  if (bench.parsed()) return bench.Run();
  // Returns before the guard below because recording picks its own data folder and opens its own
  // RunGuard there.
  if (record.parsed()) return record.Run();
  if (sound->parsed()) {
    // Without --play the command receives a null player.
    return RunSoundCommand(soundOptions, playSound ? SoundPlayerFunction(engine::PlayOnDevice) : nullptr);
  }

  app::InstallStopSignals();
  // Declared at function level so that it is held until main returns, through every branch below.
  app::RunGuard guard;
  if (std::string error; !guard.Open(error)) {
    std::fprintf(stderr, "village: %s\n", error.c_str());
    return 1;
  }
  if (options.headless && !options.screenshot.empty()) {
    // A picture needs the renderer: the run goes through it off-screen, on the same fixed clock and
    // for the same default 10 seconds as any headless run.
    if (!HasDisplay()) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);  // stop signals are ours (app/stop_signal.h)
    // Both flags refuse zero and below, so such values mean no length was asked for. Ten seconds
    // are 600 frames of 1/60 s.
    if (options.seconds <= 0 && options.frames <= 0) options.seconds = 10;
    return app::RunWindowed(options);
  }
  if (options.headless) {
    // The code is held back so that delivery happens before the return and has no effect on the
    // result.
    int code = app::RunHeadless(options);
    // Items the run tracked get a moment to reach the collector; the rest wait in the outbox.
    engine::attribution::AttributionSdk::ResetDefault(std::chrono::seconds(2));
    return code;
  }
  ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);  // stop signals are ours (app/stop_signal.h)
  // A screenshot needs no display: render off-screen.
  if (!options.screenshot.empty() && !HasDisplay()) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // A screenshot run passes this check because the line above has just named a driver; only a run
  // that needs a real window stops here.
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "village: no display found. Run headless instead, for example:\n"
                 "  village --headless --seconds 30\n"
                 "or start a display (xvfb-run -a village), or set SDL_VIDEODRIVER=offscreen.\n");
    return 1;
  }
  return app::RunWindowed(options);
}
