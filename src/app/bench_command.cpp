/*
 * Measures what a frame of game logic costs on the default village and on a bigger one. Run picks
 * the bigger scene, a file or one that CopiedVillage generates, and passes each scene to RunScene,
 * which plays a scripted walk headless in its own scratch folder and times each engine frame. The
 * resulting FrameCosts are printed, compared by their medians and, for --plot, written out for the
 * plotting script. The scenes run one after another because the data folder, the key-value store
 * and the trace are shared by the whole process.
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

#include <nlohmann/json.hpp>

#include "app/run_options.h"
#include "app/scratch_folder.h"
#include "app/session.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"
#include "platform/trace/trace.h"
#include "play/bench/village_copies.h"
#include "play/plot_script.h"

namespace app {
namespace {

// Both the game time each frame advances and the frameSeconds written for the plots.
constexpr float kStep = 1.0f / 60.0f;

struct FrameCosts {
  std::string label;
  std::vector<double> milliseconds;  // one per frame, sorted once the run ends
  double total = 0;
  // Read from the engine's clock at the end, not worked out from the frame count.
  double gameSeconds = 0;
  std::string trace;  // the run's trace file, when plotting
};

// A fresh data folder for one run, the data folder while this lives, removed afterwards.
class BenchDataFolder {
 public:
  BenchDataFolder() : folder_("village-bench") {
    // Throwing here leaves the shared data folder untouched, as the destructor does not run for an
    // object that was never completed.
    if (!folder_.made()) throw std::runtime_error("cannot make a scratch data folder in /tmp");
    engine::KeyValueStore::ResetDefault();
    engine::DataFolder::Set(folder_.path());
  }
  // This body runs before `folder_` is destroyed, so the process has let go of the folder by the
  // time it is removed.
  ~BenchDataFolder() {
    engine::KeyValueStore::ResetDefault();
    engine::DataFolder::Set("");
  }
  BenchDataFolder(const BenchDataFolder&) = delete;
  BenchDataFolder& operator=(const BenchDataFolder&) = delete;
  const std::string& path() const { return folder_.path(); }

 private:
  ScratchFolder folder_;
};

// Picks the nearest entry without interpolating; `sorted` must be in ascending order. For 3600
// frames and a share of 0.99 the index is 0.99 * 3599 + 0.5, cut to 3563. An empty list gives 0.
double Percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0;
  size_t index = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

// Loads `scene` and runs `frames` frames of the walk, timing each engine frame (and tracing the run into
// `trace` when given). Empty on failure.
std::optional<FrameCosts> RunScene(const std::string& label, const std::string& scene, int frames,
                                   const std::string& trace) {
  // Declared first so that it goes last, after the session and the trace that may still be using
  // it.
  BenchDataFolder folder;
  std::string error;
  if (!trace.empty() && !engine::Trace::Open(trace, error)) {
    std::fprintf(stderr, "village: %s\n", error.c_str());
    return std::nullopt;
  }
  // Closes the trace on every way out from here, a failed load included, and leaves it alone when
  // none was opened.
  struct CloseTrace {
    bool open;
    ~CloseTrace() {
      if (open) engine::Trace::Close();
    }
  } closeTrace{!trace.empty()};
  std::string walk = folder.path() + "/walk.json";
  // The walk is written for one second more than the run lasts, 61 s for 3600 frames, so the input
  // does not run out first. The temporary stream closes at the end of this statement, so the file
  // is complete before the session reads it.
  std::ofstream(walk) << BenchCommand::WalkTimeline(frames * kStep + 1);
  RunOptions options;
  options.headless = true;
  options.scene = scene;
  options.inputFile = walk;
  options.quiet = true;
  Session session(options);
  if (session.Load() != 0) return std::nullopt;
  FrameCosts costs;
  costs.label = label;
  costs.trace = trace;
  costs.milliseconds.reserve(static_cast<size_t>(frames));
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < frames && !session.engine().quitRequested; ++i) {
    float delta = kStep;
    // The clock starts after this call, so its work is not part of the measured cost. A skipped
    // frame still counts towards `frames`, so the loop is sure to end.
    if (!session.BeginFrame(delta)) continue;  // the walk never pauses
    Clock::time_point start = Clock::now();
    session.engine().Frame(delta);
    double spent = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    costs.milliseconds.push_back(spent);
    costs.total += spent;
  }
  costs.gameSeconds = session.engine().clock().time;
  session.Stop();  // the last saves land before the scratch folder goes
  return costs;
}

// Sorts a copy, because the run itself must keep its times in frame order for bench.json. The
// speed is game time over time spent in frames: 60 game seconds in 300 ms of work gives 200.
void PrintCosts(const FrameCosts& costs) {
  std::vector<double> ms = costs.milliseconds;
  std::sort(ms.begin(), ms.end());
  size_t over = static_cast<size_t>(std::count_if(ms.begin(), ms.end(), [](double m) { return m > 1.0; }));
  double speed = costs.total > 0 ? costs.gameSeconds / (costs.total / 1000.0) : 0;
  std::printf(
      "%-8s frames %zu  per frame ms: min %.4f  median %.4f  p99 %.4f  max %.3f  over 1 ms: %zu  "
      "game s per real s: %.0f\n",
      costs.label.c_str(), ms.size(), ms.empty() ? 0 : ms.front(), Percentile(ms, 0.5), Percentile(ms, 0.99),
      ms.empty() ? 0 : ms.back(), over, speed);
}

// Takes the costs unsorted and sorts its own copy.
double Median(const FrameCosts& costs) {
  std::vector<double> ms = costs.milliseconds;
  std::sort(ms.begin(), ms.end());
  return Percentile(ms, 0.5);
}

// The village of `copies` copies, written into a temporary file (removed with this).
class CopiedVillage {
 public:
  // Parsing is told not to throw, so bad JSON comes back as a discarded value and ends in the same
  // exception as a failed Make. With no problem text to show, the message then says "not JSON".
  explicit CopiedVillage(int copies) : folder_("village-copies") {
    std::ifstream input(DefaultScenePath());
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(input, nullptr, false);
    std::string problem;
    if (scene.is_discarded() || !play::VillageCopies::Make(scene, copies, problem))
      throw std::runtime_error(DefaultScenePath() + ": " + (problem.empty() ? "not JSON" : problem));
    if (!folder_.made()) throw std::runtime_error("cannot make a scratch folder in /tmp");
    path_ = folder_.path() + "/village_" + std::to_string(copies) + "x.json";
    std::ofstream(path_) << scene.dump(1) << "\n";
  }
  CopiedVillage(const CopiedVillage&) = delete;
  CopiedVillage& operator=(const CopiedVillage&) = delete;
  const std::string& path() const { return path_; }

 private:
  ScratchFolder folder_;
  std::string path_;
};

// bench.json in `folder`: each run's frame times in order and its trace, for the plotting script.
void WritePlotData(const std::string& folder, const std::vector<FrameCosts>& runs) {
  nlohmann::ordered_json document;
  document["frameSeconds"] = kStep;
  for (const FrameCosts& run : runs)
    document["runs"].push_back({{"label", run.label},
                                {"milliseconds", run.milliseconds},
                                {"trace", std::filesystem::path(run.trace).filename().string()}});
  std::ofstream(std::filesystem::path(folder) / "bench.json") << document.dump(1) << "\n";
}

// Looks beside the executable rather than in the working directory, which is the fallback when the
// link cannot be read.
std::string DefaultBigScene() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("village_10x.json") : (self.parent_path() / "village_10x.json").string();
}

}  // namespace

BenchCommand::BenchCommand(CLI::App& cli) {
  command_ = cli.add_subcommand("bench", "time the game logic per frame on the village and a 10x village");
  command_->add_option("--frames", frames_, "frames per scene (default 3600, one minute of play)")
      ->check(CLI::PositiveNumber);
  command_->add_option(
      "--big", bigScene_,
      "the 10x village (default: village_10x.json beside the executable, made by the build)");
  command_
      ->add_option("--copies", copies_, "measure a village of N copies of the content instead of the 10x one")
      ->check(CLI::Range(1, play::VillageCopies::kMaxCopies));
  command_->add_option(
      "--plot", plotFolder_,
      "write the frame times and each system's cost (traced runs) to DIR/bench.json and draw "
      "frame_times.png and systems.png there (python3-matplotlib)");
  command_->add_flag("--default-only", onlyDefault_, "run the default village only");
}

// Each leg is a joystick x, a joystick y and the seconds it is held. A lap takes 16 s and its
// moves cancel out, so the walk circles instead of drifting away. Events fall at 0.5, 3.5, 6.5 and
// so on while below `seconds`; at 0.5 or less the list is empty.
std::string BenchCommand::WalkTimeline(double seconds) {
  // A loop around the plaza and the fields: up, right, down, left, with a diagonal now and then.
  const double legs[][3] = {{0, 1, 3}, {1, 0, 3}, {0, -1, 3}, {-1, 0, 3}, {0.7, 0.7, 2}, {-0.7, -0.7, 2}};
  std::string events;
  double time = 0.5;
  for (size_t leg = 0; time < seconds; leg = (leg + 1) % std::size(legs)) {
    char event[96];
    std::snprintf(event, sizeof event, "%s{\"time\": %.2f, \"joystick\": [%.2f, %.2f]}",
                  events.empty() ? "" : ",\n", time, legs[leg][0], legs[leg][1]);
    events += event;
    time += legs[leg][2];
  }
  return "{\"events\": [\n" + events + "\n]}\n";
}

int BenchCommand::Run() const {
  if (!plotFolder_.empty()) {
    // A trace already open for the whole process would clash with the one RunScene opens per
    // scene.
    if (engine::Trace::active()) {
      std::fprintf(stderr, "village: bench --plot traces each run itself; leave out --trace\n");
      return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(plotFolder_, error);
    if (error) {
      std::fprintf(stderr, "village: cannot make %s: %s\n", plotFolder_.c_str(), error.message().c_str());
      return 2;
    }
  }
  // An empty name tells RunScene not to trace. With --plot the label "10x" gives 10x_trace.json in
  // the plot folder.
  auto traceOf = [this](const std::string& label) {
    return plotFolder_.empty() ? std::string()
                               : (std::filesystem::path(plotFolder_) / (label + "_trace.json")).string();
  };
  // Lives until Run returns, because its scene file is removed with it.
  std::optional<CopiedVillage> copied;
  std::string big = bigScene_.empty() ? DefaultBigScene() : bigScene_;
  std::string bigLabel = "10x";
  // An installed game has no build folder's 10x village: it makes the same one on the spot.
  const bool makeTenfold = copies_ == 0 && bigScene_.empty() && !std::filesystem::exists(big);
  // --copies wins over --big, since `big` is replaced below. With 3 copies the label becomes "3x",
  // while a tenfold village made here for want of the built file keeps "10x".
  if ((copies_ > 0 || makeTenfold) && !onlyDefault_) {
    try {
      copied.emplace(copies_ > 0 ? copies_ : 10);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "village: %s\n", error.what());
      return 2;
    }
    big = copied->path();
    if (copies_ > 0) bigLabel = std::to_string(copies_) + "x";
  } else if (!onlyDefault_ && !std::filesystem::exists(big)) {
    // Reached for a missing path given with --big; a missing default has been generated above.
    std::fprintf(stderr, "village: the 10x village %s is missing (make bench-scene writes it)\n",
                 big.c_str());
    return 2;
  }
  std::vector<FrameCosts> runs;
  auto village = RunScene("village", DefaultScenePath(), frames_, traceOf("village"));
  if (!village) return 2;
  // Printed at once, so the village's figures are shown even if the bigger scene then fails.
  PrintCosts(*village);
  runs.push_back(*village);
  if (!onlyDefault_) {
    auto bigVillage = RunScene(bigLabel, big, frames_, traceOf(bigLabel));
    if (!bigVillage) return 2;
    PrintCosts(*bigVillage);
    runs.push_back(*bigVillage);
    // A median of 0, as from a run without timed frames, gives a ratio of 0 instead of a division
    // by zero.
    const double ratio = Median(*village) > 0 ? Median(*bigVillage) / Median(*village) : 0;
    std::printf("%s / village median: %.2f\n", bigLabel.c_str(), ratio);
  }
  if (plotFolder_.empty()) return 0;
  WritePlotData(plotFolder_, runs);
  std::string problem;
  // bench.json is already written by now, so a failure here loses just the pictures and gives 1,
  // not the 2 of a scene that could not be run.
  if (!play::PlotScript::Run("bench_plots.py", {plotFolder_},
                             (std::filesystem::path(plotFolder_) / "plots.log").string(), problem)) {
    std::fprintf(stderr, "village: no pictures: %s (the figures are in %s/bench.json)\n", problem.c_str(),
                 plotFolder_.c_str());
    return 1;
  }
  std::printf("pictures: %s/frame_times.png, %s/systems.png\n", plotFolder_.c_str(), plotFolder_.c_str());
  return 0;
}

}  // namespace app
