#pragma once
// `village bench`: how much a frame of game logic costs. Runs the village and a generated village
// with ten times its content (made by tools/bench_scene.cpp at build time) headless for a fixed number
// of frames while the player walks a scripted loop, and prints per-frame cost (min, median, p99),
// frames over 1 ms and game seconds per real second. Each scene starts from an empty data folder.
// `--copies N` measures a village of N copies made on the spot instead of the 10x file; `--plot DIR`
// also writes the frame times and each system's cost (from a trace of each run) to DIR/bench.json and
// draws them (frame_times.png, systems.png) with the same plotting script helper as `village balance`.
#include <CLI/CLI.hpp>

#include <string>

namespace app {

class BenchCommand {
 public:
  // Adds the subcommand and its options to `cli`.
  explicit BenchCommand(CLI::App& cli);
  bool parsed() const { return command_->parsed(); }
  int Run() const;

  // The scripted walk every bench run follows (an input timeline document).
  static std::string WalkTimeline(double seconds);

 private:
  CLI::App* command_;
  int frames_ = 3600;
  std::string bigScene_;
  bool onlyDefault_ = false;
  int copies_ = 0;  // 0: the 10x file
  std::string plotFolder_;
};

}  // namespace app
