// Navigation costs: baking a 100 x 100 village ground with 100 obstacles, and one navigation step
// (crowd update, path upkeep, transforms) for 10 and 100 walking agents.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/nav/navigation_system.h"
#include "platform/scene/game_object.h"

using namespace engine;

namespace {

// Builds a village of obstacles from a fixed seed, then times either the baking of its mesh or the
// steps of a crowd walking on it. BuildVillage only places the sources; the caller bakes through
// the surface it returns. CrowdStep needs that bake first, since both the starting spots and the
// destinations are sampled from the current mesh.
constexpr float kVillageSize = 100;

// Ground plus 100 boxes on a jittered 10 x 10 grid, 1.5 to 3 wide and 1 to 4 tall.
NavMeshSurface& BuildVillage(Engine& engine) {
  Scene& scene = engine.scene();
  auto& surface = scene.CreateGameObject("Navigation").AddComponent<NavMeshSurface>();
  // Turned off so that the mesh is built by the explicit BuildNavMesh calls, which are what
  // BakeVillage times.
  surface.buildOnStart = false;
  auto& ground = scene.CreateGameObject("Ground").AddComponent<NavMeshSource>();
  ground.shape = NavMeshSource::Shape::Plane;
  ground.size = {kVillageSize, 0, kVillageSize};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-2, 2), width(1.5f, 3), height(1, 4), turn(0, 90);
  for (int i = 0; i < 100; ++i) {
    auto& object = scene.CreateGameObject("Obstacle" + std::to_string(i));
    float h = height(random);
    // Column i % 10 and row i / 10 are spaced 10 apart: i = 37 gives x = 25 and z = -15 before the
    // jitter of up to 2. Half the height as y rests a centred box on the ground. Braced lists are
    // evaluated left to right, so the random draws keep their order.
    object.transform().SetPosition(
        {-45 + 10 * (i % 10) + jitter(random), h / 2, -45 + 10 * (i / 10) + jitter(random)});
    object.transform().SetEulerAngles({0, turn(random), 0});
    auto& obstacle = object.AddComponent<NavMeshSource>();
    obstacle.role = NavMeshSource::Role::Obstacle;
    obstacle.size = {width(random), h, width(random)};
  }
  return surface;
}

void BakeVillage(benchmark::State& state) {
  Engine engine;
  NavMeshSurface& surface = BuildVillage(engine);
  for (auto _ : state) {
    if (!surface.BuildNavMesh()) state.SkipWithError("bake failed");
  }
  // Without a current mesh the counter reads 0.
  state.counters["polygons"] = NavMesh::Current() ? NavMesh::Current()->polygonCount() : 0;
}
BENCHMARK(BakeVillage)->Unit(benchmark::kMillisecond);

// Draws points from -48 to 48 on both axes, 2 short of the ground's edge, until one has mesh
// within 2 units. A baked mesh must exist, or no draw can succeed.
Vector3 RandomSpot(std::mt19937& random) {
  std::uniform_real_distribution<float> coordinate(-kVillageSize / 2 + 2, kVillageSize / 2 - 2);
  NavMeshHit hit;
  while (!NavMesh::SamplePosition({coordinate(random), 0, coordinate(random)}, 2, NavMesh::AllAreas, hit)) {
  }
  return hit.position;
}

// Agents walking between random spots of the village; each picks a new one when it arrives.
void CrowdStep(benchmark::State& state) {
  Engine engine;
  NavMeshSurface& surface = BuildVillage(engine);
  if (!surface.BuildNavMesh()) state.SkipWithError("bake failed");
  std::mt19937 random(11);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < state.range(0); ++i) {
    auto& object = engine.scene().CreateGameObject("Agent" + std::to_string(i));
    object.transform().SetPosition(RandomSpot(random));
    auto& agent = object.AddComponent<NavMeshAgent>();
    // Up to 100 agents each get a priority of their own, from 0 to 99.
    agent.avoidancePriority = i % 100;
    agents.push_back(&agent);
  }
  NavigationSystem& navigation = engine.System<NavigationSystem>();
  auto step = [&] {
    // An agent whose path is still pending has none yet; without the first test it would be sent
    // elsewhere before the path arrived. Choosing new spots is part of the timed step.
    for (NavMeshAgent* agent : agents)
      if (!agent->pathPending() && !agent->hasPath()) agent->SetDestination(RandomSpot(random));
    navigation.Step(1.0f / 60);
  };
  // 120 steps are 2 s of walking.
  for (int i = 0; i < 120; ++i) step();  // spread the agents out and under way
  for (auto _ : state) step();
}
BENCHMARK(CrowdStep)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
