/*
 * Plays the village with a bot and turns the outcome into an exit code. RunAutoplay settles the
 * screen size and a data folder, points the process-wide storage at that folder, and holds a
 * RunGuard while PlaySession loads a Session and steps it in one of two loops, headless or in a
 * window. Both loops stop on the same conditions and end in Collect, which fills the
 * AutoplayOutcome that RunAutoplay then prints, writes as JSON and judges. The loops do not say
 * whether the goal was met: that is read from the report afterwards.
 */
#include "app/autoplay_command.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>

#include "app/layout_check.h"
#include "app/number_checks.h"
#include "app/run_guard.h"
#include "app/run_options.h"
#include "app/scratch_folder.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "app/trace_option.h"
#include "backend/window/game_window.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/screen.h"
#include "play/autoplay_run.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The files by which a data folder holds a game in progress.
constexpr const char* kSaveFiles[] = {"worldData.txt", "inventoryData.txt"};

// The world file alone decides here, so a folder with just the inventory file is no save to
// continue from. A folder that cannot be looked at counts as holding none, because the error_code
// overload of exists returns false on an error.
bool HoldsSave(const std::string& folder) {
  std::error_code error;
  return fs::exists(fs::path(folder) / kSaveFiles[0], error);
}

// A copy of the save in `given`, in a new temporary folder (`scratch`), so that playing on leaves the
// player's or the tester's own folder as it was. Empty, with the problem printed, when it cannot be made.
std::optional<std::string> CopySave(const std::string& given, std::optional<ScratchFolder>& scratch) {
  // The empty name is tested first: joined to a file name it would give a relative path, and the
  // search would go to the working directory.
  if (given.empty() || !HoldsSave(given)) {
    std::fprintf(stderr, "village: --continue plays on from a save: give --data-dir a folder that holds %s\n",
                 kSaveFiles[0]);
    return std::nullopt;
  }
  // The caller owns the optional, so the folder outlives this function and stays for the whole
  // run.
  scratch.emplace("village-autoplay");
  if (!scratch->made()) {
    std::fprintf(stderr, "village: cannot make a temporary data folder in %s\n",
                 ScratchFolder::Root().c_str());
    return std::nullopt;
  }
  std::error_code error;
  // If `given` cannot be opened the iterator starts at its end with `error` set, so the loop is
  // skipped and the test after it reports the problem.
  for (const fs::directory_entry& entry : fs::directory_iterator(given, error)) {
    if (entry.path().filename() == "village.lock") continue;  // the game holding the folder, if any
    fs::copy(entry.path(), fs::path(scratch->path()) / entry.path().filename(), fs::copy_options::recursive,
             error);
    // Leaves at once, since the next copy would overwrite `error` and a half-copied save would
    // pass for a whole one.
    if (error) break;
  }
  if (error) {
    std::fprintf(stderr, "village: cannot copy the save in %s: %s (nothing was changed there)\n",
                 given.c_str(), error.message().c_str());
    return std::nullopt;
  }
  return scratch->path();
}

// A data folder for the run: the given one when it holds no save, else a new temporary one (`scratch`).
// Empty, with the problem printed, when it cannot be used.
std::optional<std::string> PrepareDataFolder(const std::string& given,
                                             std::optional<ScratchFolder>& scratch) {
  if (given.empty()) {
    scratch.emplace("village-autoplay");
    if (!scratch->made()) {
      std::fprintf(stderr, "village: cannot make a temporary data folder in %s\n",
                   ScratchFolder::Root().c_str());
      return std::nullopt;
    }
    return scratch->path();
  }
  // Either file is enough to refuse the folder, so a lone inventoryData.txt stops a fresh run too.
  for (const char* name : kSaveFiles) {
    std::error_code error;
    if (fs::exists(fs::path(given) / name, error)) {
      std::fprintf(stderr,
                   "village: %s holds a save (%s); autoplay starts from a fresh village, so give it an empty "
                   "or new folder, or add --continue to play on from the save (nothing was changed)\n",
                   given.c_str(), name);
      return std::nullopt;
    }
  }
  std::error_code error;
  // Makes missing parents as well; a folder that is already there is no error.
  fs::create_directories(given, error);
  if (error) {
    std::fprintf(stderr, "village: cannot make the data folder %s: %s\n", given.c_str(),
                 error.message().c_str());
    return std::nullopt;
  }
  // `scratch` stays empty on this path, so the given folder is kept when the run ends.
  return given;
}

// What a run gives back: the bot's report and, when asked for, the layout check's.
struct AutoplayOutcome {
  play::AutoplayReport report;
  // Without a value when no layout check was asked for; the JSON report then has no "layoutCheck"
  // key.
  std::optional<engine::Json> layout;
  // Any number above zero turns an otherwise successful run into exit code 1. It stays 0 when no
  // check ran.
  size_t layoutFindings = 0;
};

// Tells the loops to stop, not that the run succeeded. With untilLevel at 0 the level plays no
// part; with 4, reaching level 4 or anything above it ends the run.
bool ReachedTheEnd(const AutoplayOptions& options, const play::AutoplayRun& run) {
  return run.Finished() || (options.untilLevel > 0 && run.level() >= options.untilLevel);
}

// Called once, after the last frame. `check` is null when no layout check was asked for, and the
// outcome then keeps its empty layout and zero findings.
void Collect(const AutoplayOptions& options, const play::AutoplayRun& run, const LayoutCheck* check,
             AutoplayOutcome& outcome) {
  outcome.report = run.Report(options.seed);
  if (!check) return;
  outcome.layout = check->ToJson();
  outcome.layoutFindings = check->findings().size();
  // Findings are printed even in a quiet run, as they are problems.
  if (!options.quiet || outcome.layoutFindings) check->Print(stdout);
}

// A headless run of the planner bot shows nothing to anyone: the engine runs unwatched (no figure
// poses, no fragments in flight, no on-screen guidance: the bot plans on its own and never reads it).
// What the game does stays the same; the layout check and the guidance follower look at what is
// shown, and keep it.
void LeaveOutWhatNobodySees(engine::Engine& engine) {
  engine.SetWatched(false);
}

// Steps the engine by a fixed 1/60 s without waiting for real time, so 45 game minutes are 162000
// frames run as fast as the machine manages. A quit request or stop signal also leads to Collect
// and to 0 here; RunAutoplay finds the unmet goal in the report.
int PlayHeadless(Session& session, const AutoplayOptions& options, AutoplayOutcome& outcome) {
  constexpr float kStep = 1.0f / 60.0f;
  play::AutoplayRun run(session.engine(), options.minutes, options.followGuidance);
  std::optional<LayoutCheck> check;
  if (options.layoutCheck) check.emplace(session.engine());
  if (!check && !options.followGuidance) LeaveOutWhatNobodySees(session.engine());
  if (options.printGoals) run.TraceGoals(stdout);
  while (!ReachedTheEnd(options, run) && !session.engine().quitRequested && !StopSignalReceived()) {
    run.BeforeFrame();
    session.engine().Frame(kStep);
    if (check) check->AfterFrame();
  }
  Collect(options, run, check ? &*check : nullptr, outcome);
  return 0;
}

// Needs the resolution set beforehand, as the window takes its size from Screen. Each pass runs
// the undrawn frames first, then one drawn frame, then waits out what is left of 1/60 s. Window
// errors are left to PlaySession.
int PlayWindowed(Session& session, const AutoplayOptions& options, AutoplayOutcome& outcome) {
  constexpr float kStep = 1.0f / 60.0f;
  backend::WindowOptions windowOptions;
  windowOptions.width = engine::Screen::width();
  windowOptions.height = engine::Screen::height();
  backend::GameWindow window(session.engine(), windowOptions);
  play::AutoplayRun run(session.engine(), options.minutes, options.followGuidance);
  std::optional<LayoutCheck> check;
  if (options.layoutCheck) check.emplace(session.engine());
  if (options.printGoals) run.TraceGoals(stdout);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // The tests run from left to right, so once the end is reached no more window events are pumped.
  while (!ReachedTheEnd(options, run) && window.PumpEvents() && !session.engine().quitRequested &&
         !StopSignalReceived()) {
    const uint64_t start = SDL_GetPerformanceCounter();
    // Counts from 1 because the drawn frame below is one of framesPerDraw: a value of 4 gives
    // three undrawn frames and one drawn, and the default of 1 gives none undrawn. Reaching the
    // end leaves this inner loop early, yet the drawn frame still follows.
    for (int i = 1; i < options.framesPerDraw && !ReachedTheEnd(options, run); ++i) {
      run.BeforeFrame();
      session.engine().Frame(kStep);
      if (check) check->AfterFrame();
    }
    run.BeforeFrame();
    window.Frame(kStep);
    if (check) check->AfterFrame();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
    // The wait is per drawn frame, so framesPerDraw of 4 plays about four times real time. After
    // 10 ms of work 6.67 ms remain, cut to a 6 ms delay; a pass that took longer than the step
    // does not wait, and the lost time is not made up.
    if (spent < kStep) SDL_Delay(static_cast<Uint32>((kStep - spent) * 1000.0));
  }
  Collect(options, run, check ? &*check : nullptr, outcome);
  return 0;
}

// Loads the village and plays it; the exit code of the run (0 when it ran to its end).
int PlaySession(const AutoplayOptions& options, const std::string& folder, int width, int height,
                AutoplayOutcome& outcome) {
  RunOptions runOptions;
  runOptions.headless = !options.window;
  runOptions.seed = options.seed;
  runOptions.scene = options.scene;
  runOptions.dataDir = folder;
  // The session is quiet whatever options.quiet says; that option governs the printing of the
  // report and the layout check.
  runOptions.quiet = true;
  int code = 0;
  {
    // Made outside the try block so that a handler can still stop it, and destroyed before the
    // exit code is returned.
    Session session(runOptions);
    try {
      // A non-zero load code becomes the exit code, with nothing played and `outcome` left at its
      // defaults.
      if (int loadCode = session.Load()) {
        code = loadCode;
      } else {
        {
          // Makes this session's engine the current one just while the resolution is set. This has
          // to come before PlayWindowed, which sizes its window from Screen.
          engine::Engine::CurrentScope current(session.engine());
          engine::Screen::SetResolution(width, height);
        }
        code = options.window ? PlayWindowed(session, options, outcome)
                              : PlayHeadless(session, options, outcome);
        // A failing stop spoils a run that played through, so its report is neither printed nor
        // written.
        if (session.Stop() != 0) code = 1;
      }
    } catch (const backend::WindowError& error) {
      std::fprintf(stderr, "village: cannot open the window: %s\n(autoplay runs headless without --window)\n",
                   error.what());
      code = 1;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "village: the autoplay run failed: %s\n", error.what());
      session.Stop();
      code = 1;
    }
  }
  return code;
}

// False makes the whole run exit with 2, even if the village was completed.
bool WriteReport(const std::string& path, const AutoplayOutcome& outcome) {
  engine::Json json = outcome.report.ToJson();
  if (outcome.layout) json["layoutCheck"] = *outcome.layout;
  if (engine::FileIO::WriteAllText(path, json.dump(2) + "\n")) return true;
  std::fprintf(stderr, "village: cannot write the report %s\n", path.c_str());
  return false;
}

}  // namespace

// The options are bound by reference and filled during parsing, so `options` must outlive the
// parse.
CLI::App* AddAutoplayCommand(CLI::App& cli, AutoplayOptions& options) {
  CLI::App* command = cli.add_subcommand(
      "autoplay",
      "a bot plays the village from a fresh data folder until it is complete (exit 0) or time is up");
  command->add_option("--seed", options.seed, "seed of the random source (default 1)");
  command->add_option("--minutes", options.minutes, "game minutes at most (default 45)")
      ->check(FiniteAbove(0, 365.0 * 24 * 60, "minutes"));
  command->add_option(
      "--data-dir", options.dataDir,
      "data folder for the run; must hold no save (default: a new temporary folder, removed after)");
  command->add_flag("--continue", options.continueSave,
                    "play on from the save in --data-dir (a player's game, a QA save) to completion; the bot "
                    "plays a copy, the folder is left as it was");
  command->add_option("--report", options.report, "write the report as JSON to this file");
  command->add_option("--scene", options.scene, "scene file (default: the village)");
  // The handle is kept for --speed below, which is refused unless --window is given too.
  CLI::Option* window = command->add_flag("--window", options.window, "play in a window to watch it");
  command
      ->add_option("--speed", options.framesPerDraw, "with --window: game frames per drawn frame (default 1)")
      ->check(CLI::Range(1, 600))
      ->needs(window);
  command->add_flag("--quiet", options.quiet, "print nothing but problems");
  command->add_flag("--print-goals", options.printGoals, "print every goal the bot takes and drops");
  command->add_flag(
      "--follow-guidance", options.followGuidance,
      "steer only by what the on-screen guidance shows (arrow, marker, hand; taps where a hint asks)");
  // The range leaves out 0, which in AutoplayOptions stands for no level asked for.
  command
      ->add_option("--until-level", options.untilLevel,
                   "end the run, successfully, when this level is reached")
      ->check(CLI::Range(2, 100));
  command->add_option("--size", options.size, "screen size WxH (default 540x960)");
  command->add_flag(
      "--layout-check", options.layoutCheck,
      "check sampled frames: labels and marker clear of the interface and the edges, the interface "
      "on the screen, apart and at most a fifth of it, no stand-in models, guidance whenever "
      "something can be done (exit 1 on a finding)");
  AddTraceOption(*command);
  return command;
}

int RunAutoplay(const AutoplayOptions& options) {
  int width = engine::Screen::kDefaultWidth, height = engine::Screen::kDefaultHeight;
  // An empty --size keeps the default width and height.
  if (!options.size.empty() && !backend::ParseSize(options.size, width, height)) {
    std::fprintf(stderr, "village: --size %s: expected WxH, e.g. 540x960\n", options.size.c_str());
    return 2;
  }
  std::optional<ScratchFolder> scratch;  // removed as the run ends
  const std::optional<std::string> folder =
      options.continueSave ? CopySave(options.dataDir, scratch) : PrepareDataFolder(options.dataDir, scratch);
  if (!folder) return 2;
  // The storage must point at the run's folder before the session is made, or the game would load
  // and save elsewhere.
  engine::DataFolder::Set(*folder);
  engine::KeyValueStore::ResetDefault();
  InstallStopSignals();
  int code = 0;
  AutoplayOutcome outcome;
  {
    RunGuard guard;
    if (std::string error; !guard.Open(error)) {
      std::fprintf(stderr, "village: %s\n", error.c_str());
      code = 1;
    } else {
      code = PlaySession(options, *folder, width, height, outcome);
    }
    // Runs after PlaySession has destroyed its session and while `guard` is still held, also when
    // the guard could not be opened. The guard goes at the end of this block, and the scratch
    // folder when the function returns.
    engine::attribution::AttributionSdk::ResetDefault(std::chrono::seconds(0));
    engine::KeyValueStore::ResetDefault();
  }
  // With any other code `outcome` may never have been filled, so nothing is reported.
  if (code == 0) {
    const play::AutoplayReport& report = outcome.report;
    if (!options.quiet) report.Print(stdout);
    // Judged from the report, so a run cut short by a stop signal gives 1 unless it had already
    // got there. With --until-level 4, a report at level 4 counts although the village is not
    // complete.
    const bool reached = report.completed || (options.untilLevel > 0 && report.level >= options.untilLevel);
    // The report is written for an unfinished run as well. Failing to write it gives 2, ahead of
    // the 1 for an unmet goal or layout findings.
    if (!options.report.empty() && !WriteReport(options.report, outcome))
      code = 2;
    else if (!reached || outcome.layoutFindings > 0)
      code = 1;
  }
  return code;
}

}  // namespace app
