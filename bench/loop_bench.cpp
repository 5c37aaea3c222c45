// Cost of one frame of the loop: empty, with many Update hooks, with many waiting routines and with
// many running tweens. Aims: an empty frame under 2 us, 10,000 Update hooks under 0.5 ms.
#include <benchmark/benchmark.h>

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"

namespace {

// Each benchmark creates its own engine, fills it with one kind of load and times Engine::Frame
// with this fixed step. Where there is a load, one untimed frame runs first, so that the work of
// starting up is not measured. The loads are made to last for the whole run, so that each timed
// frame faces the same number of objects.
constexpr float kStep = 1.0f / 60;

struct Counter : engine::Component {
  int updates = 0;
  void Update() override { ++updates; }
};

struct Waiter : engine::Component {};

engine::Routine WaitLong() {
  // At 1/60 s a frame this wait would take 60 billion frames, so no routine ends while it is being
  // measured.
  co_await engine::WaitForSeconds(1e9);
}

void EmptyFrame(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) engine.Frame(kStep);
}
BENCHMARK(EmptyFrame);

void UpdateHooks(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.scene().CreateGameObject("Counter").AddComponent<Counter>();
  engine.Frame(kStep);  // Starts
  for (auto _ : state) engine.Frame(kStep);
  // Counting one item per object and frame makes the reported rate that of single hooks, not of
  // frames.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(UpdateHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);

void WaitingRoutines(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < state.range(0); ++i)
    engine.scene().CreateGameObject("Waiter").AddComponent<Waiter>().StartRoutine(WaitLong());
  engine.Frame(kStep);
  for (auto _ : state) engine.Frame(kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(WaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

void RunningTweens(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < state.range(0); ++i) {
    engine::Transform& transform = engine.scene().CreateGameObject("Mover").transform();
    // One pass lasts 1 s, about 60 frames, so the tween has to repeat to remain a load.
    engine::Tweens::Move(transform, {1, 2, 3}, 1).SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine.Frame(kStep);
  for (auto _ : state) engine.Frame(kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
