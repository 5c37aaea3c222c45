/*
 * Turns a recorded capture into run options and plays it back under the `replay` subcommand. The
 * constructor binds command-line options straight into options_, and Run then picks one of the
 * recorder, windowed or headless paths. PrepareCaptureRun does the shared groundwork: it checks
 * the capture against the scene, copies its seed and screen size, and fills a data folder with the
 * starting state. That folder must be set before the run guard opens, and the summary at the end
 * is read back from the save files in it.
 */
#include "app/replay_command.h"

#include <stdlib.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/headless_runner.h"
#include "app/record_command.h"
#include "app/run_guard.h"
#include "app/scratch_folder.h"
#include "app/stop_signal.h"
#include "app/window_runner.h"
#include "platform/input/capture/capture_replay.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "resources/crop_type.h"

namespace app {
namespace {

// Exit code 2 marks a request turned down here, while a failure to restore state or open the guard
// gives 1.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "village: %s\n", message.c_str());
  return 2;
}

// A data folder that holds a save or key-value entries is someone's game: a replay never writes over it.
std::string HeldSave(const std::string& folder) {
  // Existence alone counts, so even an empty save file blocks the folder. The first name found is
  // returned for the message, and an empty result means nothing is held.
  for (const std::string& name : engine::CaptureStart::SaveFileNames())
    if (std::filesystem::exists(folder + "/" + name)) return name;
  if (std::filesystem::exists(folder + "/prefs.sqlite")) return "prefs.sqlite";
  return "";
}

// Never throws on bad content: an unreadable file becomes the text "null", and malformed JSON
// gives a discarded value. Neither is an object, so callers need just an is_object() test.
engine::Json ReadSave(const std::string& file) {
  return engine::Json::parse(engine::FileIO::ReadAllText(file).value_or("null"), nullptr, false);
}

// Where the replayed village ended, as its saves tell it.
void PrintSavedState(const std::string& folder) {
  const engine::Json world = ReadSave(folder + "/worldData.txt");
  if (world.is_object() && world.contains("chunkPrices") && world["chunkPrices"].is_array()) {
    const engine::Json& prices = world["chunkPrices"];
    // A price of zero or below counts as paid, and non-numbers are skipped: [0, 50, -1, "x"]
    // prints as 2 of 4.
    const auto paid = std::count_if(prices.begin(), prices.end(), [](const engine::Json& price) {
      return price.is_number() && price <= 0;
    });
    std::printf("state: level %s, exp %s, land chunks paid %d of %zu\n",
                world.value("level", engine::Json()).dump().c_str(),
                world.value("exp", engine::Json()).dump().c_str(), static_cast<int>(paid), prices.size());
  }
  const engine::Json inventory = ReadSave(folder + "/inventoryData.txt");
  if (!inventory.is_object() || !inventory.contains("items") || !inventory["items"].is_array()) return;
  std::string items;
  // The first entry brings its own leading space and later ones a comma, which is why the format
  // below has no space after the colon. Entries without an integer cropType are left out.
  for (const engine::Json& item : inventory["items"])
    if (item.is_object() && item.value("cropType", engine::Json()).is_number_integer())
      items += (items.empty() ? " " : ", ") +
               CropTypeName(static_cast<CropType>(item["cropType"].get<int>())) + " " +
               item.value("amount", engine::Json()).dump();
  std::printf("inventory:%s\n", items.empty() ? " empty" : items.c_str());
}

}  // namespace

int PrepareCaptureRun(RunOptions& run, bool* isCapture) {
  if (isCapture) *isCapture = false;
  if (run.inputFile.empty()) return 0;
  if (!engine::CaptureReplay::IsCaptureFile(run.inputFile)) return 0;  // a timeline: the session reads it
  std::optional<engine::CaptureReplay> capture;
  // Load throws on a capture it cannot use, and that becomes exit code 2 before anything in `run`
  // has changed.
  try {
    capture = engine::CaptureReplay::Load(run.inputFile);
  } catch (const engine::CaptureReplayError& error) {
    return Refuse(error.what());
  }
  if (isCapture) *isCapture = true;
  const engine::CaptureStart& start = capture->start();
  const std::string scene = run.scene.empty() ? DefaultScenePath() : run.scene;
  // Checked before a folder is made or filled, so a refused capture leaves nothing on disk.
  if (std::string mismatch = start.MismatchWith(scene); !mismatch.empty())
    return Refuse(run.inputFile + ": cannot replay: " + mismatch);
  run.seed = start.seed;
  run.replaysCapture = true;
  run.width = start.screenWidth;
  run.height = start.screenHeight;
  if (run.dataDir.empty()) {
    ScratchFolder folder("village-replay");
    if (!folder.made()) return Refuse("cannot make a data folder in " + ScratchFolder::Root());
    // The run needs the folder after this block ends; without Keep() the destructor would delete
    // it here.
    folder.Keep();
    run.dataDir = folder.path();
  } else if (std::string held = HeldSave(run.dataDir); !held.empty()) {
    return Refuse("--data-dir " + run.dataDir + " holds a game (" + held +
                  "); a replay starts from the capture's own state in an empty folder");
  }
  std::error_code ignored;
  std::filesystem::create_directories(run.dataDir, ignored);
  if (std::string problem = start.RestoreInto(run.dataDir); !problem.empty()) {
    std::fprintf(stderr, "village: %s\n", problem.c_str());
    return 1;
  }
  return 0;
}

// The options are bound by reference to options_, so this object must stay in place until `cli`
// has parsed.
ReplayCommand::ReplayCommand(CLI::App& cli) {
  command_ = cli.add_subcommand("replay", "replay a capture made with --capture, from the state it began in");
  RunOptions& run = options_.run;
  command_->add_option("file", run.inputFile, "the capture (JSON)")->required()->check(CLI::ExistingFile);
  command_->add_flag("--window", options_.window, "show the replay in a window (on the fixed clock)");
  command_
      ->add_option("--until", run.seconds, "stop after this many seconds of the capture (default: its end)")
      ->check(CLI::PositiveNumber);
  command_->add_option("--screenshot", run.screenshot, "save the last frame as this PNG file");
  command_->add_option("--record", options_.record, "record the replay into this MP4 file (60 fps)");
  command_->add_option("--scene", run.scene, "scene file (default: the village); must be the one captured");
  command_->add_option(
      "--data-dir", run.dataDir,
      "data folder to replay in; must hold no game (default: a fresh one under the temporary folder)");
  command_->add_flag("--quiet", run.quiet, "print no summary");
}

bool ReplayCommand::parsed() const {
  return command_->parsed();
}

int ReplayCommand::Run(RecordCommand& recorder) {
  RunOptions& run = options_.run;
  // Needed because PrepareCaptureRun returns 0 for a file that is not a capture.
  if (!engine::CaptureReplay::IsCaptureFile(run.inputFile))
    return Refuse(run.inputFile +
                  ": not a capture (replay takes a file written by --capture; a timeline runs with --input)");
  // The recorder is handed the options before any preparation is done here.
  if (!options_.record.empty()) return recorder.RunCapture(options_.record, run);
  if (int code = PrepareCaptureRun(run)) return code;
  // The guard locks and opens its log in DataFolder::Path(), so the replay's folder has to be set
  // first.
  engine::DataFolder::Set(run.dataDir);
  InstallStopSignals();
  RunGuard guard;
  if (std::string error; !guard.Open(error)) {
    std::fprintf(stderr, "village: %s\n", error.c_str());
    return 1;
  }
  ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
  int code = 0;
  // A screenshot needs rendering, so without --window the windowed runner is used on SDL's
  // offscreen driver. The final 0 in setenv keeps a value the user has already set.
  if (!run.screenshot.empty() && !options_.window) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    run.headless = true;
    code = RunWindowed(run);
  } else if (options_.window) {
    code = RunWindowed(run);
  } else {
    run.headless = true;
    code = RunHeadless(run);
  }
  if (code == 0 && !run.quiet) PrintSavedState(run.dataDir);
  return code;
}

}  // namespace app
