#pragma once
// `village autoplay`: a bot plays the default village from a fresh data folder through the joystick,
// headless on the fixed clock (or in a window to watch), until the village is complete or the minutes
// are up; prints a per-level table and can write a JSON report (and, with `--trace FILE.json`, the same
// trace of frames and systems as a game run). Exit 0 only when complete (or, with --until-level, that
// level reached) and, with --layout-check, the check found nothing.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

namespace app {

struct AutoplayOptions {
  std::uint32_t seed = 1;
  double minutes = 45;
  std::string dataDir;
  std::string report;
  bool continueSave = false;  // play on from the save in dataDir (on a copy of it)
  std::string scene;
  bool window = false;
  int framesPerDraw = 1;  // with the window: game frames per drawn frame (faster than real time)
  bool quiet = false;
  bool printGoals = false;      // print every goal taken and dropped
  bool followGuidance = false;  // steer by the on-screen guidance alone
  int untilLevel = 0;           // > 0: the run ends, successfully, when this level is reached
  std::string size;             // screen size WxH (default 540x960)
  bool layoutCheck = false;     // check sampled frames' layout, guidance and models
};

// Registers the subcommand; the returned handle tells after parsing whether it was asked for.
CLI::App* AddAutoplayCommand(CLI::App& cli, AutoplayOptions& options);
// Exit code: 0 village complete, 1 not complete (or the run failed), 2 bad input (a data folder that
// holds a save, a broken scene file, a report that cannot be written).
int RunAutoplay(const AutoplayOptions& options);

}  // namespace app
