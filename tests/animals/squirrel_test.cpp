/*
 * Lets a squirrel run around its home for 60 and records where it rests and how far it strays,
 * then checks both.
 */
#include "animals/squirrel.h"

#include <gtest/gtest.h>

#include <vector>

#include "animals/animal_scene.h"

namespace {

using animaltest::AnimalScene;
using animaltest::FlatDistance;
using engine::Vector3;

TEST(SquirrelTest, ScurriesFromSpotToSpotAroundHome) {
  AnimalScene world;
  const Vector3 home(4, 0, 4);
  auto& object = world.AddWalker("Squirrel", home, {"Run", "Idle"});
  auto& squirrel = object.AddComponent<Squirrel>();
  squirrel.agent.Reset(object.GetComponent<engine::NavMeshAgent>());
  squirrel.animator.Reset(object.GetComponent<engine::Animator>());
  std::vector<Vector3> rests;
  float farthest = 0;
  bool wasRunning = false;
  world.RunUntil(
      [&] {
        farthest = std::max(farthest, FlatDistance(object, home));
        const bool running = squirrel.animator->GetCurrentStateName() == "Run";
        // The change from Run to another animation marks the end of a trip, so one trip adds one
        // rest.
        if (wasRunning && !running) rests.push_back(object.transform().position());
        wasRunning = running;
        return false;
      },
      60);
  EXPECT_GE(rests.size(), 8u);
  EXPECT_LE(farthest, squirrel.range + Squirrel::kSampleRadius);
  // Neighbouring rests must differ by more than 0.05, so running on the spot fails.
  for (size_t i = 1; i < rests.size(); ++i) EXPECT_GT(engine::math::Distance(rests[i], rests[i - 1]), 0.05f);
}

}  // namespace
