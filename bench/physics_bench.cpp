// Physics in a village-sized world: 500 static boxes (houses, fences, props), 200 static triggers
// (task circles, chunk and house triggers) and 50 moving bodies (25 movers, 25 moving triggers)
// spread over 120 × 120 units. Measures one fixed step (sync, detection, trigger contacts), 1,000
// sphere overlaps of the pick-ups' radii, movers walking, and fragments of four bursting houses.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/fracture_world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace {

using engine::Vector3;

// Measures physics work in a random but repeatable world that Village builds anew for each
// benchmark. The benchmarks then drive it in different ways: nudging bodies and evaluating
// contacts, querying spheres, walking the movers, or stepping the fragments of burst houses.
// Village holds the engine together with plain pointers to the movers and moving triggers, so
// these are valid only as long as it lives.
constexpr float kHalfSize = 60;

struct Village {
  Village() : random(7) {
    std::uniform_real_distribution<float> place(-kHalfSize, kHalfSize), width(1, 4), tall(1, 5);
    auto& ground = engine.scene().CreateGameObject("Ground").AddComponent<engine::BoxCollider>();
    // A box 1 high centred at -0.5 has its top at y = 0, the level on which everything else is
    // placed.
    ground.center = {0, -0.5f, 0};
    ground.size = {2 * kHalfSize, 1, 2 * kHalfSize};
    // With the ground this makes 500 solid static boxes.
    for (int i = 0; i < 499; ++i) {
      float h = tall(random);
      // The same h sets the height and, halved, the centre, so each prop stands on the ground.
      Box("Prop", {place(random), h / 2, place(random)}, {width(random), h, width(random)}, false);
    }
    // Centred at 1 and 2 high, these reach from the ground up to y = 2.
    for (int i = 0; i < 200; ++i) Box("Trigger", {place(random), 1, place(random)}, {3, 2, 3}, true);
    for (int i = 0; i < 25; ++i) {
      engine::GameObject& walker = engine.scene().CreateGameObject("Walker");
      walker.transform().SetPosition({place(random), 0.1f, place(random)});
      movers.push_back(&walker.AddComponent<engine::CharacterMover>());
    }
    for (int i = 0; i < 25; ++i) {
      auto& box = Box("Animal", {place(random), 0.6f, place(random)}, {1, 1.2f, 1.6f}, true);
      // Only these boxes are marked as moving; the 200 triggers above keep the default.
      box.moving = true;
      movingTriggers.push_back(&box);
    }
    // Brings the physics world up to date with the transforms set above, so that a benchmark can
    // query it without taking a step first.
    engine::PhysicsWorld::Current().SyncTransforms();
  }
  engine::BoxCollider& Box(const char* name, const Vector3& at, const Vector3& size, bool trigger) {
    engine::GameObject& object = engine.scene().CreateGameObject(name);
    object.transform().SetPosition(at);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  // Every moving body takes a small step, as in one fixed step of play.
  void StepMovingBodies(int step) {
    for (size_t i = 0; i < movingTriggers.size(); ++i) {
      // The index shifts each body's direction by one radian, so they don't all move alike. The
      // heading turns 0.02 a step, which closes a circle in about 314 steps; a step of 0.05 gives
      // it a radius of 2.5, and the movers' 0.1 a radius of 5. The bodies therefore stay near
      // their places however long the run is.
      float angle = 0.02f * step + static_cast<float>(i);
      movingTriggers[i]->transform().Translate({0.05f * std::cos(angle), 0, 0.05f * std::sin(angle)});
    }
    for (size_t i = 0; i < movers.size(); ++i) {
      float angle = 0.02f * step + static_cast<float>(i);
      movers[i]->transform().Translate({0.1f * std::cos(angle), 0, 0.1f * std::sin(angle)});
    }
  }

  // Declared first, so it is built before the constructor body fills its scene and destroyed after
  // the pointer lists.
  engine::Engine engine;
  std::mt19937 random;
  std::vector<engine::CharacterMover*> movers;
  std::vector<engine::BoxCollider*> movingTriggers;
};

void BM_FixedStep(benchmark::State& state) {
  Village village;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  int step = 0;
  for (auto _ : state) {
    // The small translations are timed too, because they are what leaves the world something to
    // sync in each step.
    village.StepMovingBodies(step++);
    world.EvaluateContacts();
  }
  state.counters["contacts"] = static_cast<double>(world.contacts().count());
  state.counters["colliders"] = static_cast<double>(world.colliders().size());
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond);

void BM_ThousandOverlapSpheres(benchmark::State& state) {
  Village village;
  engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
  // Benchmark arguments are integers, so the radius is passed in tenths: 35 means 3.5 and 75 means
  // 7.5.
  const float radius = static_cast<float>(state.range(0)) / 10;
  std::uniform_real_distribution<float> place(-kHalfSize, kHalfSize);
  std::vector<Vector3> centers;
  // The centres are drawn before the loop, which keeps the random generator out of the timing and
  // gives each iteration the same queries.
  for (int i = 0; i < 1000; ++i) centers.push_back({place(village.random), 0.5f, place(village.random)});
  size_t found = 0;
  for (auto _ : state) {
    for (const Vector3& center : centers) found += world.OverlapSphere(center, radius).size();
  }
  // Average number of colliders found by one sphere, as each iteration asks 1,000 of them.
  state.counters["perQuery"] = static_cast<double>(found) / (1000.0 * state.iterations());
}
BENCHMARK(BM_ThousandOverlapSpheres)->Arg(35)->Arg(75)->Unit(benchmark::kMicrosecond);

void BM_MoversWalk(benchmark::State& state) {
  Village village;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < village.movers.size(); ++i) {
      float angle = 0.01f * frame + static_cast<float>(i);
      // A speed of 5 units a second for 1/60 s, about 0.083 along the ground. The -0.2 adds a
      // downward part of about 0.017, which keeps pressing the mover towards the ground.
      village.movers[i]->Move(Vector3(std::cos(angle), -0.2f, std::sin(angle)) * (5.0f / 60));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(village.movers.size()));
}
BENCHMARK(BM_MoversWalk)->Unit(benchmark::kMicrosecond);

// Four houses burst together; the cost of one fixed step of their fragments while they fly and land.
void BM_FourBurstsStep(benchmark::State& state) {
  Village village;
  engine::FractureWorld& fracture = engine::FractureWorld::Current();
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& house = village.engine.scene().CreateGameObject("House");
    // The houses stand at x = -12, -4, 4 and 12.
    house.transform().SetPosition({i * 8.0f - 12, 1.5f, 0});
    house.transform().SetLocalScale({4, 3, 4});
    house.AddComponent<engine::MeshRenderer>();
    engine::FractureOptions options;
    // At 0.02 a step this lasts 50 million steps, so fragments don't expire during the
    // measurement.
    options.lifetime = 1e6f;
    // The bursts happen before the loop; only the stepping of the fragments is timed.
    fracture.Burst(house, options);
  }
  for (auto _ : state) fracture.OnFixedStep(0.02f);
  state.counters["fragments"] = static_cast<double>(fracture.flyingCount());
}
BENCHMARK(BM_FourBurstsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
