/*
 * Checks that a chaser keeps its agent's destination on a moving target and its body turned
 * towards it. Both tests pair a plain prop as the target with a walker wired by hand, move the
 * prop through its transform and look at the agent one frame later. The first uses wide jumps, the
 * second steps too small to cause a new aim on their own.
 */
#include "village/chase_man.h"

#include <gtest/gtest.h>

#include "animals/animal_scene.h"

namespace {

using animaltest::AnimalScene;
using animaltest::FlatDistance;
using engine::Vector3;

TEST(ChaseManTest, RunsAfterItsTargetFacingItWhereverItGoes) {
  AnimalScene world;
  engine::GameObject& squirrel = world.AddProp("Squirrel", "Untagged", Vector3(8, 0, 0));
  auto& object = world.AddWalker("Chaser", Vector3(0), {"SlowRun"}, 2);
  auto& chaser = object.AddComponent<ChaseMan>();
  chaser.speed = 4.5f;
  chaser.agent.Reset(object.GetComponent<engine::NavMeshAgent>());
  chaser.animator.Reset(object.GetComponent<engine::Animator>());
  chaser.target.Reset(&squirrel.transform());
  world.engine.RunFrames(1);
  EXPECT_FLOAT_EQ(chaser.agent->speed, 4.5f);
  EXPECT_EQ(chaser.animator->GetCurrentStateName(), "SlowRun");
  EXPECT_EQ(chaser.animator->GetLayerWeight(ChaseMan::kChaseLayer), 1.0f);

  // After each jump one frame must be enough to aim and turn. The longest leg, from (-6, 0, 9) to
  // (2, 0, -10), is about 20.6 units or 4.6 s at speed 4.5, so ten seconds leave room.
  for (const Vector3& spot : {Vector3(8, 0, 0), Vector3(-6, 0, 9), Vector3(2, 0, -10)}) {
    squirrel.transform().SetPosition(spot);
    world.engine.RunFrames(1);
    EXPECT_LT(engine::math::Distance(chaser.agent->destination(), spot), 0.01f);
    const Vector3 toTarget = engine::math::Normalized(spot - object.transform().position());
    EXPECT_NEAR(glm::dot(object.transform().forward(), toTarget), 1.0f, 1e-3f) << "faces it";
    EXPECT_TRUE(world.RunUntil([&] { return FlatDistance(object, spot) < 0.6f; }, 10));
  }
}

// The chaser re-aims only after its target has moved on a little: one creeping away a step smaller than
// that every frame is still followed, never left behind at the first place it was aimed at.
TEST(ChaseManTest, FollowsATargetCreepingAwayInSmallSteps) {
  AnimalScene world;
  engine::GameObject& squirrel = world.AddProp("Squirrel", "Untagged", Vector3(4, 0, 0));
  auto& object = world.AddWalker("Chaser", Vector3(0), {"SlowRun"}, 2);
  auto& chaser = object.AddComponent<ChaseMan>();
  chaser.agent.Reset(object.GetComponent<engine::NavMeshAgent>());
  chaser.animator.Reset(object.GetComponent<engine::Animator>());
  chaser.target.Reset(&squirrel.transform());
  world.engine.RunFrames(1);
  // Five such steps make up one re-aim distance, so the drift has to be measured from the last
  // aimed place and not from the previous frame. Over 60 frames the target moves twelve re-aim
  // distances, far more than the lag allowed below.
  const float step = ChaseMan::kReaimDistance / 5;
  for (int frame = 0; frame < 60; ++frame) {
    squirrel.transform().SetPosition(squirrel.transform().position() + Vector3(0, 0, step));
    world.engine.RunFrames(1);
    EXPECT_LT(engine::math::Distance(chaser.agent->destination(), squirrel.transform().position()),
              ChaseMan::kReaimDistance + 0.01f)
        << "frame " << frame;
  }
}

}  // namespace
