/*
 * Puts a bear on the baked floor and follows its round of searching, walking to a house trigger,
 * striking and going home to sleep. The tests watch it from outside, through hit points, the
 * popup, the animator's state name and currentState, mostly sampled once a frame by the conditions
 * given to RunUntil. Intervals are measured in engine time, which advances in steps of a frame, so
 * they are compared with small tolerances. Parameterised suites cover the choice of target,
 * arrival with nothing to hit and the direction faced.
 */
#include "animals/bear.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "animals/animal_scene.h"
#include "platform/loop/time.h"
#include "world/level_table.h"
#include "world/world_manager.h"

namespace {

using animaltest::AnimalScene;
using engine::Vector3;

// GoogleTest builds a new fixture for each test, so every bear gets a floor and an engine of its
// own and no damage carries over.
class BearTest : public ::testing::Test {
 protected:
  // The references are wired before any frame runs. Since the animator starts in its nameless
  // state, StateOf returns one of these four names only after that state was played.
  Bear& AddBear(const Vector3& home = Vector3(0)) {
    auto& object = world.AddWalker("Bear", home, {"Walk", "Attack", "Idle", "Sleep"});
    auto& bear = object.AddComponent<Bear>();
    bear.agent.Reset(object.GetComponent<engine::NavMeshAgent>());
    bear.animator.Reset(object.GetComponent<engine::Animator>());
    return bear;
  }
  // A world manager that never starts: it only holds the experience short of the level's maximum, so
  // that houses refuse hits at 3 hit points or fewer.
  engine::GameObject& AddExperienceGuard() {
    auto& object = world.scene().CreateGameObject("WorldManager");
    auto& table = object.AddComponent<LevelTableSO>();
    table.expTablesList = {{.level = 1, .minExp = 0, .maxExp = 100}};
    auto& manager = object.AddComponent<WorldManager>();
    manager.SetEnabled(false);
    manager.expTableSo.Reset(&table);
    // Both components sit on this one object, so destroying it lifts the guard in the middle of a
    // test.
    return object;
  }
  std::string StateOf(const Bear& bear) { return bear.animator->GetCurrentStateName(); }

  AnimalScene world;
};

// `attacked` is an index into `doorsteps`, and equally into the houses, which are created in that
// order.
struct TargetCase {
  const char* name;
  std::vector<Vector3> doorsteps;  // in scene order
  size_t attacked;
};
// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const TargetCase& c, std::ostream* os) {
  *os << c.name;
}

class BearTargetTest : public BearTest, public ::testing::WithParamInterface<TargetCase> {};

// The bear starts at the origin, so a doorstep's distance is its length. In the last case these
// are 8, 9 and 5 and index 2 is hit; in the others both are 6 and index 0 is hit. The run stops at
// the first lost hit point, which leaves one house at 9 and the rest at 10.
TEST_P(BearTargetTest, AttacksTheNearestHouseTriggerAndTiesKeepTheSceneOrder) {
  std::vector<House*> houses;
  for (size_t i = 0; i < GetParam().doorsteps.size(); ++i)
    houses.push_back(&world.AddHouse("House" + std::to_string(i), GetParam().doorsteps[i], 10));
  AddBear();
  auto anyHit = [&] {
    for (House* house : houses)
      if (house->GetCurrentHp() < 10) return true;
    return false;
  };
  ASSERT_TRUE(world.RunUntil(anyHit, 20));
  for (size_t i = 0; i < houses.size(); ++i)
    EXPECT_EQ(houses[i]->GetCurrentHp(), i == GetParam().attacked ? 9 : 10) << "house " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BearTargetTest,
    ::testing::Values(TargetCase{"TieGoesToTheFirstListed", {{6, 0, 0}, {0, 0, 6}}, 0},
                      TargetCase{"TieGoesToTheFirstListedWhicheverSide", {{0, 0, 6}, {6, 0, 0}}, 0},
                      TargetCase{"NearestWinsThoughListedLast", {{8, 0, 0}, {0, 0, -9}, {5, 0, 0}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The hit points fall from 5 to 3 by two landed strikes, then two strikes are refused. With the
// guard gone one more lands, leaving 2, and the bear stands by until the house is brought to 0
// from outside. Only then does it walk home, sleep and search again.
TEST_F(BearTest, StrikesEveryTwoSecondsStandsByBelowThreeThenSleepsAtHomeForAMinute) {
  engine::GameObject& guard = AddExperienceGuard();
  House& house = world.AddHouse("House", Vector3(5, 0, 0), 5);
  engine::GameObject& popup = *house.popup;
  Bear& bear = AddBear(Vector3(0));

  // Swing times: a landed hit lowers the hit points, a refused one shows the popup.
  std::vector<double> landed;
  std::vector<double> refused;
  int lastHp = house.GetCurrentHp();
  auto watch = [&] {
    if (house.GetCurrentHp() != lastHp) landed.push_back(engine::Time::time());
    lastHp = house.GetCurrentHp();
    // Hiding the popup re-arms the detection. Left visible, a single refusal would be recorded
    // again on the next frame and pass for two swings.
    if (popup.activeSelf()) {
      refused.push_back(engine::Time::time());
      popup.SetActive(false);
    }
  };
  // The comma operator runs watch() first and then yields the condition, so every frame is
  // recorded, including the one that ends the run.
  ASSERT_TRUE(world.RunUntil([&] { return watch(), refused.size() == 2; }, 30));
  ASSERT_EQ(landed.size(), 2u);  // 5 → 4 → 3
  EXPECT_NEAR(landed[1] - landed[0], 2.0, 0.02);
  EXPECT_NEAR(refused[0] - landed[1], 2.0, 0.02);  // at exactly 3 it keeps swinging
  EXPECT_NEAR(refused[1] - refused[0], 2.0, 0.02);
  EXPECT_EQ(house.GetCurrentHp(), 3);

  world.scene().DestroyImmediate(guard);  // the experience is no longer short: hits land again
  // The limit is one swing interval of 2 s plus six frames: lifting the guard must not shift the
  // rhythm of the strikes.
  ASSERT_TRUE(world.RunUntil([&] { return watch(), house.GetCurrentHp() == 2; }, 2.1));
  EXPECT_NEAR(landed.back() - refused[1], 2.0, 0.02);
  // The condition never holds, so the full ten seconds pass, time for several more swings if the
  // bear were still striking.
  world.RunUntil([&] { return watch(), false; }, 10);
  EXPECT_EQ(house.GetCurrentHp(), 2) << "no hit below 3";
  EXPECT_EQ(StateOf(bear), "Idle");
  EXPECT_EQ(bear.currentState, Bear::State::Attack);

  // Takes the remaining 2 hit points, so the house stands at 0.
  house.TryAttackHouse(2);  // someone else brings it down
  ASSERT_TRUE(world.RunUntil([&] { return StateOf(bear) == "Sleep"; }, 10));
  EXPECT_LE(engine::math::Distance(bear.transform().position(), bear.initPos), Bear::kHomeDistance);
  EXPECT_EQ(bear.currentState, Bear::State::Escape);
  const double asleep = engine::Time::time();
  ASSERT_TRUE(world.RunUntil([&] { return StateOf(bear) != "Sleep"; }, 65));
  // 60 s asleep, then the search's half second and its one-second pause before walking off again.
  EXPECT_NEAR(engine::Time::time() - asleep, 61.5, 0.05);
  EXPECT_EQ(StateOf(bear), "Walk");
  EXPECT_EQ(bear.currentState, Bear::State::Find);
}

struct ArrivalCase {
  const char* name;
  std::function<void(AnimalScene&)> build;  // puts something tagged "HouseTrigger" at (0, 0, 6)
};
void PrintTo(const ArrivalCase& c, std::ostream* os) {
  *os << c.name;
}

class BearArrivalTest : public BearTest, public ::testing::WithParamInterface<ArrivalCase> {};

// Reaching the trigger's place without a standing house to hit sends the bear straight home to sleep.
TEST_P(BearArrivalTest, GoesHomeAtOnceWhenThereIsNothingToHit) {
  GetParam().build(world);
  Bear& bear = AddBear();
  std::vector<Bear::State> states;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        // Only changes are stored, which turns the samples into a sequence of states. An Attack
        // between Find and Escape would appear in it even if it were seen for just one frame.
        if (states.empty() || states.back() != bear.currentState) states.push_back(bear.currentState);
        return StateOf(bear) == "Sleep";
      },
      30));
  EXPECT_EQ(states, (std::vector<Bear::State>{Bear::State::Find, Bear::State::Escape}));
  EXPECT_LE(engine::math::Distance(bear.transform().position(), bear.initPos), Bear::kHomeDistance);
}

// Nothing to hit comes in two forms: a trigger whose house has 0 hit points, and a bare tagged
// object with neither collider nor house.
INSTANTIATE_TEST_SUITE_P(
    NothingToHit, BearArrivalTest,
    ::testing::Values(ArrivalCase{"HouseAlreadyDown",
                                  [](AnimalScene& world) { world.AddHouse("House", Vector3(0, 0, 6), 0); }},
                      ArrivalCase{"TaggedSpotWithoutATrigger",
                                  [](AnimalScene& world) {
                                    world.AddProp("Spot", "HouseTrigger", Vector3(0, 0, 6));
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BearTest, SearchesEverySecondUntilAHouseTriggerIsActive) {
  House& house = world.AddHouse("House", Vector3(0, 0, 6), 10);
  engine::GameObject& trigger = *world.scene().Find("House/Trigger");
  trigger.SetActive(false);
  Bear& bear = AddBear();
  // A plain wait of 1200 frames, long enough for many searches on the one-second cadence to come
  // up empty.
  world.RunUntil([] { return false; }, 20);
  EXPECT_EQ(bear.currentState, Bear::State::Find);
  EXPECT_LT(engine::math::Distance(bear.transform().position(), bear.initPos), 0.01f);

  trigger.SetActive(true);
  const double shown = engine::Time::time();
  ASSERT_TRUE(world.RunUntil([&] { return StateOf(bear) == "Walk"; }, 2));
  // Found by the next search of the one-second cadence, and left for after that search's pause.
  EXPECT_GE(engine::Time::time() - shown, 1.0);
  // If a search comes right after the trigger appears, only its pause of 1 s remains. If one was
  // just missed, almost another second is added, hence 2 s with 0.05 s, or three frames, to spare.
  EXPECT_LE(engine::Time::time() - shown, 2.05);
  EXPECT_TRUE(world.RunUntil([&] { return house.GetCurrentHp() == 9; }, 10));
}

struct FacingCase {
  const char* name;
  float triggerYaw;
  Vector3 forwardPoint;  // the trigger's forward vector, used as a position
};
void PrintTo(const FacingCase& c, std::ostream* os) {
  *os << c.name;
}

class BearFacingTest : public BearTest, public ::testing::WithParamInterface<FacingCase> {};

// The trigger's forward vector is taken as a place in the world, not as a direction. At a yaw of
// 90 it is the point (1, 0, 0), so a bear standing near (0, 0, 6) looks roughly along (1, 0, -6),
// back past the origin, and not along +x.
TEST_P(BearFacingTest, FacesThePointGivenByTheTriggersForwardVector) {
  world.AddHouse("House", Vector3(0, 0, 6), 10);
  world.scene()
      .Find("House/Trigger")
      ->transform()
      .SetRotation(engine::math::Euler({0, GetParam().triggerYaw, 0}));
  Bear& bear = AddBear();
  ASSERT_TRUE(world.RunUntil([&] { return bear.currentState == Bear::State::Attack; }, 20));
  const Vector3 expected = engine::math::Normalized(GetParam().forwardPoint - bear.transform().position());
  // Both vectors have length 1, so the dot product is the cosine of the angle between them; 1e-4
  // below 1 allows about 0.8 degrees.
  EXPECT_NEAR(glm::dot(bear.transform().forward(), expected), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(TriggerTurns, BearFacingTest,
                         ::testing::Values(FacingCase{"Unturned", 0, {0, 0, 1}},
                                           FacingCase{"TurnedRight", 90, {1, 0, 0}},
                                           FacingCase{"TurnedAround", 180, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
