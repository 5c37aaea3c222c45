// Cost of the animals and walkers per frame: a yard with the village's population (a bear, two racoons,
// two horses, three fleeing villagers, a chaser and his squirrel) around two houses, two crop fields
// with their tasks and a stable. A whole frame (state machines, routines, animators, trigger contacts,
// crowd), and the crowd's navigation step alone.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/loop/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/navigation_system.h"
#include "platform/scene/scene_loader.h"
#include "world/house.h"

namespace {

const std::string kYard = std::string(VILLAGE_FIXTURES_DIR) + "/animals/animal_yard.json";

void LoadYard(engine::Engine& engine) {
  engine::SceneLoader::LoadScene(engine, kYard);
  for (House* house : engine.scene().FindObjectsOfType<House>()) house->Initialize(house->initialHp);
  engine.RunSeconds(20);  // past the first searches: everybody is on the move
}

void AnimalsFrame(benchmark::State& state) {
  engine::Engine engine;
  LoadYard(engine);
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  state.counters["agents"] =
      static_cast<double>(engine.scene().FindObjectsOfType<engine::NavMeshAgent>().size());
}
BENCHMARK(AnimalsFrame)->Unit(benchmark::kMicrosecond)->MinTime(3);

void AnimalsCrowdStep(benchmark::State& state) {
  engine::Engine engine;
  LoadYard(engine);
  auto& navigation = engine.System<engine::NavigationSystem>();
  for (auto _ : state) navigation.Step(1.0f / 60.0f);
}
BENCHMARK(AnimalsCrowdStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
