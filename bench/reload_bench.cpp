// Cost of reloading the running village after a one-field edit (an upgrade board's price), as `--watch`
// does: the reload itself (the new scene built beside the old, the old one ended and gone, the new one
// woken) and with the new scene's first frame, which is the longest frame a designer sees. Beside them, a
// first load of the village with its first frame, for the ratio. Aim: under 150 ms median on a release build.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/loop/engine.h"
#include "platform/scene/reload/scene_reloader.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct VillageCopy {
  VillageCopy() {
    std::string pattern = (std::filesystem::temp_directory_path() / "village-reload-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data()) ? pattern : "village-reload-bench";
    engine::DataFolder::Set(folder + "/data");
    village =
        engine::FileIO::ReadAllText(engine::Resources::AssetsDir() + "/scenes/village.json").value_or("");
    scene = folder + "/village.json";
    engine::FileIO::WriteAllText(scene, village);
  }
  ~VillageCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  // The copy with the speed board's first price changed or back.
  void Edit(bool changed) const {
    std::string text = village;
    if (changed) text.replace(text.find("\"prices\": [20, 40, 70]"), 22, "\"prices\": [12, 40, 70]");
    engine::FileIO::WriteAllText(scene, text);
  }
  std::string folder, village, scene;
};

void Reload(benchmark::State& state, bool withFirstFrame) {
  VillageCopy copy;
  engine::Engine engine;
  engine::SceneReloader reloader(engine, copy.scene, {});
  reloader.BeginRecording();
  engine::SceneLoader::LoadScene(engine, copy.scene);
  engine.RunFrames(60, kStep);
  bool changed = false;
  for (auto _ : state) {
    state.PauseTiming();
    copy.Edit(changed = !changed);
    state.ResumeTiming();
    if (!reloader.Reload()) state.SkipWithError(reloader.problem().c_str());
    if (withFirstFrame) engine.Frame(kStep);
    state.PauseTiming();
    engine.RunFrames(10, kStep);
    state.ResumeTiming();
  }
}

void VillageReload(benchmark::State& state) {
  Reload(state, false);
}
void VillageReloadAndFirstFrame(benchmark::State& state) {
  Reload(state, true);
}

void VillageFirstLoadAndFirstFrame(benchmark::State& state) {
  VillageCopy copy;
  for (auto _ : state) {
    auto engine = std::make_unique<engine::Engine>();
    engine::SceneLoader::LoadScene(*engine, copy.scene);
    engine->Frame(kStep);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

double Min(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

BENCHMARK(VillageReload)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(VillageReloadAndFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);
BENCHMARK(VillageFirstLoadAndFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min", Min);

}  // namespace

BENCHMARK_MAIN();
