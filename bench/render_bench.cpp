// Frame cost of the village at 540 × 960: building one frame's draw lists on the CPU, drawing them,
// and a whole frame (simulation, drawing, finishing the GPU work). Runs with SDL_VIDEODRIVER=offscreen
// or under Xvfb (xvfb-run -a bench/render_bench); both use Mesa's software renderer here.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "backend/render/font_atlas.h"
#include "backend/render/frame_builder.h"
#include "backend/window/game_window.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/screen.h"

namespace {

// The village scene in a fresh data folder, a second of play in.
struct VillageScene {
  engine::Engine engine;
  std::string folder;

  VillageScene() {
    folder =
        (std::filesystem::temp_directory_path() / ("render_bench_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    engine::DataFolder::Set(folder);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  }
  ~VillageScene() { std::filesystem::remove_all(folder); }
  void Load() {
    engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
    engine.RunFrames(60);
  }
};

void BM_BuildVillageDrawList(benchmark::State& state) {
  VillageScene village;
  engine::Screen::SetResolution(540, 960);
  village.Load();
  backend::FrameBuilder builder(backend::FontAtlas::Default());
  backend::DrawList list;
  for (auto _ : state) {
    builder.Build(village.engine, list);
    benchmark::DoNotOptimize(list.ui.data());
  }
  state.counters["meshes"] = double(list.meshInstanceCount());
  state.counters["uiVertices"] = double(list.ui.size());
  state.counters["labelVertices"] = double(list.worldText.size());
}
BENCHMARK(BM_BuildVillageDrawList)->Unit(benchmark::kMicrosecond);

std::unique_ptr<backend::GameWindow> OpenWindow(engine::Engine& engine, benchmark::State& state) {
  if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  backend::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  try {
    return std::make_unique<backend::GameWindow>(engine, options);
  } catch (const backend::WindowError& error) {
    state.SkipWithError(error.what());
    return nullptr;
  }
}

// Drawing the current state and waiting for the GPU (software) to finish it.
void BM_DrawVillage(benchmark::State& state) {
  VillageScene village;
  auto window = OpenWindow(village.engine, state);
  if (!window) return;
  village.Load();
  for (auto _ : state) {
    window->Draw();
    glFinish();
  }
  state.counters["drawCalls"] = window->stats().drawCalls;
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(window->contextDescription());
}
BENCHMARK(BM_DrawVillage)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// A whole frame: the engine's frame of 1/60 s (simulation, routines, UI, drawing) and the finish.
void BM_VillageFrame(benchmark::State& state) {
  VillageScene village;
  auto window = OpenWindow(village.engine, state);
  if (!window) return;
  village.Load();
  for (auto _ : state) {
    window->Frame(1.0f / 60.0f);
    glFinish();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
