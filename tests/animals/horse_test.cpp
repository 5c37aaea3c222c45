/*
 * Runs Horse components in small simulated scenes and checks how they fill a worker task and then
 * chase a villager. A test places tasks, villagers and horses in the fixture's AnimalScene and
 * advances it with RunUntil, which stops when its condition holds or its time limit passes; a
 * condition that returns false simply lets that much time go by. Villagers are found by the tag
 * EscapeMan, so a plain prop with that tag serves when a test needs one that stays where it is
 * put. Assertions then read the horse's own fields and its agent's speed.
 */
#include "animals/horse.h"

#include <gtest/gtest.h>

#include <vector>

#include "animals/animal_scene.h"
#include "platform/loop/time.h"
#include "village/escape_man.h"
#include "village/worker_task.h"

namespace {

using animaltest::AnimalScene;
using animaltest::FlatDistance;
using engine::Vector3;

class HorseTest : public ::testing::Test {
 protected:
  Horse& AddHorse(const std::string& name, const Vector3& position) {
    auto& object = world.AddWalker(name, position, {"Walk", "Attack"});
    auto& horse = object.AddComponent<Horse>();
    horse.agent.Reset(object.GetComponent<engine::NavMeshAgent>());
    horse.animator.Reset(object.GetComponent<engine::Animator>());
    return horse;
  }
  EscapeMan& AddEscapeMan(const std::string& name, const Vector3& position, WorkerTask& task) {
    auto& object = world.AddWalker(name, position, {"Idle"}, 1);
    object.tag = "EscapeMan";
    auto& man = object.AddComponent<EscapeMan>();
    man.navMeshAgent.Reset(object.GetComponent<engine::NavMeshAgent>());
    man.animator.Reset(object.GetComponent<engine::Animator>());
    man.workerTask.Reset(&task);
    return man;
  }
  float ToNearestVillager(const Horse& horse) {
    // With no villager in the scene the result stays at 1e9, so a less-than check on it fails
    // instead of passing by accident.
    float nearest = 1e9f;
    for (engine::GameObject* man : world.scene().FindGameObjectsWithTag("EscapeMan"))
      nearest = std::min(nearest, FlatDistance(horse.gameObject(), man->transform().position()));
    return nearest;
  }

  AnimalScene world;
};

TEST_F(HorseTest, TwoHorsesCompleteATwoStepTaskOnTheSecondOnesFirstContactThenBothChase) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 4), 2);
  AddEscapeMan("ManA", Vector3(8, 0, -8), task);
  AddEscapeMan("ManB", Vector3(-8, 0, -8), task);
  Horse& first = AddHorse("First", Vector3(0, 0, 0));
  Horse& second = AddHorse("Second", Vector3(0, 0, 14));

  // The first horse starts 4 from the task and the second 10 (14 - 4), so one contact happens well
  // before the other: 1 of 2 steps gives a fill of 0.5.
  ASSERT_TRUE(world.RunUntil([&] { return first.isFirstTime; }, 10));
  EXPECT_FALSE(second.isFirstTime);
  EXPECT_FLOAT_EQ(task.fill, 0.5f);
  EXPECT_FALSE(task.TryGetItem());
  EXPECT_EQ(first.workerTask.get(), &task);
  ASSERT_TRUE(world.RunUntil([&] { return second.isFirstTime; }, 10));
  EXPECT_TRUE(task.TryGetItem()) << "completed by the second horse's first contact";

  // The villagers run off; each horse runs after one and catches up with it.
  float closest[2] = {1e9f, 1e9f};
  // The villagers keep moving, so the distance at the end would not show a catch; the smallest
  // distance over the whole run is kept instead.
  world.RunUntil(
      [&] {
        closest[0] = std::min(closest[0], ToNearestVillager(first));
        closest[1] = std::min(closest[1], ToNearestVillager(second));
        return false;
      },
      20);
  for (Horse* horse : {&first, &second}) {
    // Chasing has no state of its own: currentState reads StandStill here, and the speed is what
    // tells a chase from waiting.
    EXPECT_EQ(horse->currentState, Horse::State::StandStill);
    EXPECT_FLOAT_EQ(horse->agent->speed, Horse::kChaseSpeed);
    EXPECT_EQ(horse->animator->GetCurrentStateName(), "Walk");
  }
  EXPECT_LT(closest[0], 1.0f);
  EXPECT_LT(closest[1], 1.0f);
}

TEST_F(HorseTest, KeepsToItsFirstTaskAndRunsThroughASecondTriggerWithoutFillingIt) {
  WorkerTask& first = world.AddWorkerTask("First", Vector3(0, 0, 4), 1);
  WorkerTask& second = world.AddWorkerTask("Second", Vector3(0, 0, 8), 1);
  // The way to the villager at z = 12 leads through the second trigger at z = 8, after the first
  // at z = 4.
  engine::GameObject& villager = world.AddProp("Villager", "EscapeMan", Vector3(0, 0, 12));
  Horse& horse = AddHorse("Horse", Vector3(0));
  ASSERT_TRUE(world.RunUntil([&] { return first.TryGetItem(); }, 10));
  ASSERT_TRUE(world.RunUntil(
      [&] { return FlatDistance(horse.gameObject(), villager.transform().position()) < 0.4f; }, 10));
  EXPECT_FLOAT_EQ(second.fill, 0);
  EXPECT_FALSE(second.TryGetItem());
  EXPECT_EQ(horse.workerTask.get(), &first);
}

TEST_F(HorseTest, FollowsAReachedVillagerWhereverItGoesNext) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 4), 1);
  engine::GameObject& villager = world.AddProp("Villager", "EscapeMan", Vector3(6, 0, 4));
  Horse& horse = AddHorse("Horse", Vector3(0));
  ASSERT_TRUE(world.RunUntil([&] { return task.TryGetItem(); }, 10));
  // The first spot is where the villager already stands; the other two move it once the horse has
  // settled beside it.
  const Vector3 spots[] = {{6, 0, 4}, {-6, 0, -6}, {8, 0, -2}};
  for (const Vector3& spot : spots) {
    villager.transform().SetPosition(spot);
    ASSERT_TRUE(world.RunUntil(
        [&] { return FlatDistance(horse.gameObject(), spot) < Horse::kVillagerReachDistance; }, 10))
        << engine::math::ToString(spot);
    world.RunUntil([] { return false; }, 1.5);
    EXPECT_LT(FlatDistance(horse.gameObject(), spot), Horse::kVillagerReachDistance) << "stops by it";
  }
}

TEST_F(HorseTest, WaitsForAVillagerToTurnUpOnceItsTaskIsComplete) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 4), 1);
  Horse& horse = AddHorse("Horse", Vector3(0));
  ASSERT_TRUE(world.RunUntil([&] { return task.TryGetItem(); }, 10));
  world.RunUntil([] { return false; }, 10);
  EXPECT_NE(horse.agent->speed, Horse::kChaseSpeed) << "no chase without a villager";
  world.AddProp("Villager", "EscapeMan", Vector3(-6, 0, 4));
  // With a 0.1 pause the limit below is 0.22: up to one pause until the next search, one after it,
  // and 0.02 for frame steps.
  const double shown = engine::Time::time();
  ASSERT_TRUE(world.RunUntil([&] { return horse.agent->speed == Horse::kChaseSpeed; }, 1));
  // Found by the next search of the 0.1-second cadence; the chase starts after that search's pause.
  EXPECT_LE(engine::Time::time() - shown, 2 * Horse::kVillagerSearchPause + 0.02);
}

// Reaching the circle's place without having stepped into a worker task ends the state machine.
TEST_F(HorseTest, StaysPutForGoodAfterReachingATriggerWithoutATask) {
  const Vector3 spot(0, 0, 5);
  // Carries a trigger's tag but belongs to no WorkerTask, so arriving there gives the horse
  // nothing to fill.
  world.AddProp("Spot", "WorkerTaskTrigger", spot);
  world.AddProp("Villager", "EscapeMan", Vector3(6, 0, 0));
  Horse& horse = AddHorse("Horse", Vector3(0));
  ASSERT_TRUE(world.RunUntil([&] { return horse.currentState == Horse::State::StandStill; }, 10));
  world.RunUntil([] { return false; }, 20);
  EXPECT_LT(FlatDistance(horse.gameObject(), spot), Horse::kTaskArrivalDistance);
  EXPECT_FALSE(horse.isFirstTime);
  EXPECT_NE(horse.agent->speed, Horse::kChaseSpeed);
}

}  // namespace
