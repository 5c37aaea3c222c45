// Cost of taking a scene down: objects in trees of ten (a root and nine children), each with a
// component, destroyed by the engine's end. Aim: linear in the object count (1.1 million objects about
// ten times 110 thousand).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"

namespace {

struct Marker : engine::Component {};

void SceneTearDown(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    for (int made = 0; made < objects; made += 10) {
      engine::GameObject& root = engine->scene().CreateGameObject("Root");
      root.AddComponent<Marker>();
      for (int child = 1; child < 10; ++child)
        engine->scene().CreateGameObject("Child", &root.transform()).AddComponent<Marker>();
    }
    state.ResumeTiming();
    engine.reset();
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(SceneTearDown)
    ->Arg(11'000)
    ->Arg(110'000)
    ->Arg(1'100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
