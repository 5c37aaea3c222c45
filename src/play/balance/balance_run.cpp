/*
 * Plays a range of seeds in parallel child processes and turns their reports into the output
 * folder's files and an exit code. Run makes the folders, PlayAll keeps up to Jobs children going
 * and hands each finished one to Collect, and a BalanceReport then judges the lot. Children and
 * parent share nothing but files: a child writes its report and log under seeds/, and the parent
 * reads the report once that child has ended. A seed that fails still yields a result, with its
 * problem text set, so it shows up among the misses.
 */
#include "play/balance/balance_run.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "platform/storage/file_io.h"
#include "play/balance/balance_plots.h"
#include "play/balance/balance_report.h"
#include "play/balance/child_process.h"
#include "play/balance/progress_bar.h"

namespace play::balance {
namespace {

namespace fs = std::filesystem;

bool Write(const fs::path& file, const std::string& text) {
  if (engine::FileIO::WriteAllText(file.string(), text)) return true;
  std::fprintf(stderr, "village: cannot write %s\n", file.c_str());
  return false;
}

}  // namespace

int BalanceRun::Jobs() const {
  if (options_.jobs > 0) return options_.jobs;
  // hardware_concurrency may return 0 when the count is unknown; the max keeps at least one job,
  // without which PlayAll could start nothing.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return std::min(cores, 8);
}

// Removing, starting and collecting all take their paths from here, so they mean the same file:
// seed 18 with ".json" gives seeds/seed-18.json.
std::string BalanceRun::SeedFile(std::uint32_t seed, const char* extension) const {
  return (fs::path(options_.out) / "seeds" / ("seed-" + std::to_string(seed) + extension)).string();
}

std::vector<std::string> BalanceRun::AutoplayArguments(std::uint32_t seed,
                                                       const std::string& reportFile) const {
  char minutes[32];
  // %g drops needless zeros, so 45.0 is passed as "45" and 0.5 as "0.5". It keeps six significant
  // digits.
  std::snprintf(minutes, sizeof minutes, "%g", options_.minutes);
  std::vector<std::string> args{options_.executable, "autoplay", "--seed",  std::to_string(seed),
                                "--minutes",         minutes,    "--quiet", "--report",
                                reportFile};
  if (!options_.scene.empty()) {
    args.push_back("--scene");
    args.push_back(options_.scene);
  }
  return args;
}

SeedResult BalanceRun::Collect(std::uint32_t seed, int exitCode) const {
  SeedResult result;
  result.seed = seed;
  const std::string report = SeedFile(seed, ".json");
  std::ifstream in(report);
  // The exit code matters only when there is no report. If one was written, its content decides,
  // whatever the child returned.
  if (!in) {
    result.problem =
        "autoplay exited " + std::to_string(exitCode) + " without a report; see " + SeedFile(seed, ".log");
    return result;
  }
  // Broken JSON throws here and leaves the seed set above in place. Valid JSON with missing or
  // wrong fields is caught inside FromReport.
  try {
    result = SeedResult::FromReport(seed, engine::Json::parse(in));
  } catch (const std::exception& error) {
    result.problem = report + ": " + error.what();
  }
  return result;
}

std::vector<SeedResult> BalanceRun::PlayAll() {
  // Needs firstSeed <= lastSeed, which ParseSeeds ensures.
  const std::uint32_t count = options_.lastSeed - options_.firstSeed + 1;
  ProgressBar bar(stderr, static_cast<int>(count), options_.progress);
  std::map<pid_t, std::uint32_t> running;
  std::vector<SeedResult> results;
  std::uint32_t next = options_.firstSeed;
  bool nextLeft = true;
  int done = 0;
  auto startNext = [&] {
    const std::uint32_t seed = next;
    // Compared with the last seed before the increment, because after seed 4294967295 next wraps
    // to 0 and a "next <= last" test would never end.
    nextLeft = seed != options_.lastSeed;
    ++next;
    std::error_code ignored;
    // Old files must go first. Collect would take a leftover report for this run's own if the
    // child died early, and the log is opened for appending.
    fs::remove(SeedFile(seed, ".json"), ignored);
    fs::remove(SeedFile(seed, ".log"), ignored);
    std::string error;
    const pid_t pid =
        ChildProcess::Start(AutoplayArguments(seed, SeedFile(seed, ".json")), SeedFile(seed, ".log"), error);
    // A child that cannot start never enters running, so its failed result is recorded here and
    // the loop moves on to the next seed.
    if (pid < 0) {
      SeedResult failed;
      failed.seed = seed;
      failed.problem = error;
      results.push_back(failed);
      ++done;
      return;
    }
    running[pid] = seed;
  };
  while (nextLeft || !running.empty()) {
    while (nextLeft && static_cast<int>(running.size()) < Jobs()) startNext();
    // With nothing running after the fill loop, every remaining start has failed. Waiting would
    // find no child, so the outer condition ends the loop.
    if (running.empty()) continue;
    int exitCode = 0;
    const pid_t pid = ChildProcess::WaitAny(exitCode);
    const auto found = running.find(pid);
    // WaitAny takes any child of this process, so a pid that is not in the map is passed over.
    if (found == running.end()) {
      if (pid < 0) break;  // no child left (should not happen while some run)
      continue;
    }
    // The seed is read through the iterator before erase makes it invalid.
    SeedResult result = Collect(found->second, exitCode);
    running.erase(found);
    ++done;
    bar.Show(done, "seed " + std::to_string(result.seed) + ": " +
                       (result.completed ? "complete " + BalanceReport::Clock(result.gameSeconds)
                                         : std::string(result.ran ? "not complete" : "failed")));
    results.push_back(std::move(result));
  }
  bar.Close();
  // Children finish in any order; sorting by seed makes the files independent of timing.
  std::sort(results.begin(), results.end(),
            [](const SeedResult& a, const SeedResult& b) { return a.seed < b.seed; });
  return results;
}

int BalanceRun::Run() {
  std::error_code error;
  fs::create_directories(fs::path(options_.out) / "seeds", error);
  if (error) {
    std::fprintf(stderr, "village: cannot make the output folder %s: %s\n", options_.out.c_str(),
                 error.message().c_str());
    return 2;
  }
  const BalanceReport report(options_, PlayAll());
  const fs::path out(options_.out);
  // balance.json has to be on disk before Draw, whose script reads it from this folder.
  if (!Write(out / "runs.csv", report.Csv()) || !Write(out / "balance.json", report.ToJson().dump(2) + "\n"))
    return 2;
  std::string problem;
  const std::vector<std::string> pictures = BalancePlots::Draw(options_.out, problem);
  // Missing pictures are only reported: the page is still written and the exit code stays the
  // same.
  if (pictures.empty())
    std::fprintf(stderr, "village: no pictures: %s (runs.csv and balance.json are written)\n",
                 problem.c_str());
  // The page embeds the PNGs alone, otherwise each picture would appear twice.
  std::vector<std::string> shown;
  for (const std::string& picture : pictures)
    if (picture.ends_with(".png")) shown.push_back(picture);
  if (!Write(out / "index.html", report.Html(shown))) return 2;
  std::printf("%s\nwritten: %s/index.html, runs.csv, balance.json%s\n", report.Summary().c_str(),
              options_.out.c_str(), pictures.empty() ? "" : ", pictures (PNG and SVG)");
  const std::vector<std::string> misses = report.AllMisses();
  for (const std::string& miss : misses) std::fprintf(stderr, "%s\n", miss.c_str());
  return misses.empty() ? 0 : 1;
}

}  // namespace play::balance
