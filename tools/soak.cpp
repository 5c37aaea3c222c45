// soak: plays the village for many game-hours in one process (the autoplay bot until the village is
// complete, then the village idles on) and reports, every report interval, the game-hours, the scene's
// object count and the process's memory (resident and peak). Built under the sanitizer preset, a leak
// shows at exit. Exit 1 when memory or the object count grew by more than the allowed share from the
// first report after the bot was done to the last.
//
//   soak --hours 10 [--report-minutes 30] [--growth 0.05]
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "play/autoplay_run.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
  return 0;
}

struct Sample {
  double hours = 0;
  size_t objects = 0;
  long residentKb = 0;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"soak: the village for many game-hours, with object count and memory over time"};
  double hours = 1;
  double reportMinutes = 30;
  double growth = 0.05;
  std::uint32_t seed = 1;
  cli.add_option("--hours", hours, "game-hours to run (default 1)")->check(CLI::PositiveNumber);
  cli.add_option("--report-minutes", reportMinutes, "game-minutes between reports (default 30)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--growth", growth,
                 "allowed growth of memory and objects, first report to last (default 0.05)");
  cli.add_option("--seed", seed, "seed of the game");
  CLI11_PARSE(cli, argc, argv);

  std::string pattern = (std::filesystem::temp_directory_path() / "village-soak-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  engine::DataFolder::Set(pattern);
  engine::EngineOptions options;
  options.seed = seed;
  engine::Engine engine(options);
  engine::SceneLoader::LoadScene(engine, engine::Resources::PathOf("scenes/village.json"));
  play::AutoplayRun bot(engine, hours * 60);

  constexpr float kStep = 1.0f / 60.0f;
  const double reportSeconds = reportMinutes * 60;
  double nextReport = reportSeconds;
  std::optional<Sample> first;
  Sample last;
  bool botDone = false;
  std::printf("%10s %9s %12s %12s  %s\n", "game-hours", "objects", "resident kB", "peak kB", "bot");
  while (engine.clock().time < hours * 3600) {
    if (!botDone) {
      bot.BeforeFrame();
      botDone = bot.Finished();
    }
    engine.Frame(kStep);
    if (engine.clock().time + 1e-6 < nextReport) continue;
    nextReport += reportSeconds;
    last = {engine.clock().time / 3600, engine.scene().objectCount(), StatusKb("VmRSS")};
    // Growth is measured from the first report after the bot is done: the village grows while played.
    if (!first && (botDone || hours * 3600 - engine.clock().time < reportSeconds)) first = last;
    std::printf("%10.2f %9zu %12ld %12ld  %s\n", last.hours, last.objects, last.residentKb, StatusKb("VmHWM"),
                botDone ? (bot.Completed() ? "village complete, idle" : "bot stopped, idle") : "playing");
    std::fflush(stdout);
  }
  engine.StopApplication();
  std::filesystem::remove_all(pattern);
  if (!first) return 0;
  const double memoryGrowth = static_cast<double>(last.residentKb - first->residentKb) / first->residentKb;
  const double objectGrowth = (static_cast<double>(last.objects) - static_cast<double>(first->objects)) /
                              static_cast<double>(first->objects);
  std::printf(
      "soak: %.2f game-hours; from the first idle report to the last: memory %+.1f %%, objects %+.1f %%\n",
      last.hours, memoryGrowth * 100, objectGrowth * 100);
  return memoryGrowth > growth || objectGrowth > growth ? 1 : 0;
}
