/*
 * Times the engine frame by frame on one scene or two and compares their medians. Run plays each
 * scene through RunScene, which sets up a scratch folder, writes a scripted joystick walk into it,
 * and feeds that file to a headless session. The same walk and the same fixed step are used for
 * both scenes, so the figures can be compared. The sorted costs then go to PrintCosts and
 * Percentile.
 */
#include "app/bench_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/run_options.h"
#include "app/session.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"

namespace app {
namespace {

constexpr float kStep = 1.0f / 60.0f;

struct FrameCosts {
  std::vector<double> milliseconds;  // one per frame, sorted once the run ends
  double total = 0;
  double gameSeconds = 0;
};

// A fresh data folder for one run, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "village-bench-XXXXXX").string();
    // A throw here leaves the process-wide storage settings untouched, which matters because the
    // destructor does not run for a half-built object.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder in /tmp");
    path_ = pattern;
    engine::KeyValueStore::ResetDefault();
    engine::DataFolder::Set(path_);
  }
  ~ScratchFolder() {
    // The store is reset and the folder setting cleared before the directory goes, so neither
    // still refers to it.
    engine::KeyValueStore::ResetDefault();
    engine::DataFolder::Set("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, while the first owner may still need it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Picks the nearest rank without interpolating; the input must be sorted in ascending order. For
// 3600 values and share 0.99, 0.99 * 3599 + 0.5 is 3563.51, so index 3563 is read. The empty case
// returns first because size() - 1 would wrap around.
double Percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  size_t index = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

// Loads `scene` and runs `frames` frames of the walk, timing each engine frame. Empty on failure.
std::optional<FrameCosts> RunScene(const std::string& scene, int frames) {
  // Declared before the session so that it is destroyed after it, on the early return as well.
  ScratchFolder folder;
  std::string walk = folder.path() + "/walk.json";
  // The temporary stream closes at the end of the statement, so the file is complete before Load.
  // The timeline is asked for one second more than the run: 3600 frames give 61 s.
  std::ofstream(walk) << BenchCommand::WalkTimeline(frames * kStep + 1);
  RunOptions options;
  options.headless = true;
  options.scene = scene;
  options.inputFile = walk;
  options.quiet = true;
  Session session(options);
  if (session.Load() != 0) return std::nullopt;
  FrameCosts costs;
  costs.milliseconds.reserve(static_cast<size_t>(frames));
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < frames && !session.engine().quitRequested; ++i) {
    float delta = kStep;
    if (!session.BeginFrame(delta)) continue;  // the walk never pauses
    // The clock starts after BeginFrame, so input handling there is not counted.
    Clock::time_point start = Clock::now();
    session.engine().Frame(delta);
    double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    costs.milliseconds.push_back(spent);
    costs.total += spent;
  }
  costs.gameSeconds = session.engine().clock().time;
  session.Stop();  // the last saves land before the scratch folder goes
  // Percentile needs this order, and PrintCosts reads the minimum and maximum from the two ends.
  std::sort(costs.milliseconds.begin(), costs.milliseconds.end());
  return costs;
}

void PrintCosts(const char* label, const FrameCosts& costs) {
  const auto& ms = costs.milliseconds;
  size_t over = static_cast<size_t>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 1.0; }));
  // Game seconds over real seconds: 60 s of play computed in 30 ms gives 2000. The total is in
  // milliseconds, hence the division.
  double speed = costs.total > 0 ? costs.gameSeconds / (costs.total / 1000.0) : 0;
  std::printf("%-8s frames %zu  per frame ms: min %.4f  median %.4f  p99 %.4f  max %.3f  over 1 ms: %zu  "
              "game s per real s: %.0f\n",
              label, ms.size(), ms.empty() ? 0 : ms.front(), Percentile(ms, 0.5), Percentile(ms, 0.99),
              ms.empty() ? 0 : ms.back(), over, speed);
}

std::string DefaultBigScene() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // If the link to the running program cannot be read, the bare file name is used, which resolves
  // against the working directory.
  return error ? std::string("village_10x.json") : (self.parent_path() / "village_10x.json").string();
}

}  // namespace

BenchCommand::BenchCommand(CLI::App& cli) {
  command_ = cli.add_subcommand("bench", "time the game logic per frame on the village and a 10x village");
  command_->add_option("--frames", frames_, "frames per scene (default 3600, one minute of play)")
      ->check(CLI::PositiveNumber);
  command_->add_option("--big", bigScene_,
                       "the 10x village (default: village_10x.json beside the executable, made by the build)");
  command_->add_flag("--default-only", onlyDefault_, "run the default village only");
}

std::string BenchCommand::WalkTimeline(double seconds) {
  // A loop around the plaza and the fields: up, right, down, left, with a diagonal now and then.
  const double legs[][3] = {{0, 1, 3}, {1, 0, 3}, {0, -1, 3}, {-1, 0, 3}, {0.7, 0.7, 2}, {-0.7, -0.7, 2}};
  std::string events;
  // One round lasts 16 s, four legs of 3 s and two of 2 s, so events fall at 0.5, 3.5, 6.5, 9.5,
  // 12.5 and 14.5, and the next round begins at 16.5. Opposite legs have equal length, so the
  // inputs of a full round cancel out.
  double time = 0.5;
  for (size_t leg = 0; time < seconds; leg = (leg + 1) % std::size(legs)) {
    char event[96];
    std::snprintf(event, sizeof event, "%s{\"time\": %.2f, \"joystick\": [%.2f, %.2f]}", events.empty() ? "" : ",\n",
                  time, legs[leg][0], legs[leg][1]);
    events += event;
    time += legs[leg][2];
  }
  return "{\"events\": [\n" + events + "\n]}\n";
}

int BenchCommand::Run() const {
  std::string big = bigScene_.empty() ? DefaultBigScene() : bigScene_;
  // Checked before the first scene runs, so a missing file is reported at once and not after a
  // whole benchmark.
  if (!onlyDefault_ && !std::filesystem::exists(big)) {
    std::fprintf(stderr, "village: the 10x village %s is missing (make bench-scene writes it)\n", big.c_str());
    return 2;
  }
  auto village = RunScene(DefaultScenePath(), frames_);
  if (!village) return 2;
  PrintCosts("village", *village);
  if (onlyDefault_) return 0;
  auto bigVillage = RunScene(big, frames_);
  if (!bigVillage) return 2;
  PrintCosts("10x", *bigVillage);
  // A median of zero would make the division meaningless, so the ratio is then printed as 0.
  double ratio = Percentile(village->milliseconds, 0.5) > 0
                     ? Percentile(bigVillage->milliseconds, 0.5) / Percentile(village->milliseconds, 0.5)
                     : 0;
  std::printf("10x / village median: %.2f\n", ratio);
  return 0;
}

}  // namespace app
