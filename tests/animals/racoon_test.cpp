/*
 * Plays a Racoon's raid in a simulated scene: find a crop of its kind, fill the sub-task beside
 * it, visit the matching items, flee to an escape point, vanish and come back. The fixture builds
 * the racoon with a model that can be hidden, a smoke effect and one escape point, and the tests
 * step time with RunUntil while reading currentState, the animation name and the position. Elapsed
 * times are taken from the game clock and compared with Racoon's constants within 0.05. The
 * parameterized suites vary the crop kind, the state of the crop's field and the kinds a racoon
 * cannot raid.
 */
#include "animals/racoon.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "animals/animal_scene.h"
#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "resources/object_pool.h"
#include "village/sub_task.h"

namespace {

using animaltest::AnimalScene;
using animaltest::FlatDistance;
using engine::Vector3;

class RacoonTest : public ::testing::Test {
 protected:
  Racoon& AddRacoon(CropType kind = CropType::Cabbage, const Vector3& position = Vector3(0)) {
    auto& object = world.AddWalker("Racoon", position, {"Walk", "Attack", "Run", "Death", "Idle"});
    auto& racoon = object.AddComponent<Racoon>();
    racoon.agent.Reset(object.GetComponent<engine::NavMeshAgent>());
    racoon.animator.Reset(object.GetComponent<engine::Animator>());
    // The model is a child object, so the racoon can be hidden through it while its own object,
    // and the component on it, stays active.
    racoon.model.Reset(&world.scene().CreateGameObject("Model", &object.transform()));
    racoon.smokePs.Reset(smoke);
    racoon.respawn.emplace_back(&escapePoint->transform());
    racoon.stealResource = kind;
    return racoon;
  }
  // A crop in its own field object (the crop's parent).
  engine::GameObject& AddCrop(const std::string& tag, const Vector3& position) {
    auto& field = world.scene().CreateGameObject(tag + "Field");
    return world.AddProp(tag + "Crop", tag, position, &field.transform());
  }
  // Puffs are pooled copies of the inactive smoke object, which itself is not among them: a test
  // expects an empty list when no puff was made.
  std::vector<engine::GameObject*> Puffs() const {
    return ObjectPool::instance().CopiesOf(smoke->gameObject());
  }
  // A puff returned to the pool still exists as a copy, so being active is what counts as visible.
  int ActivePuffs() const {
    int active = 0;
    for (engine::GameObject* puff : Puffs()) active += puff->activeInHierarchy() ? 1 : 0;
    return active;
  }
  bool Near(const Racoon& racoon, const Vector3& point, float distance) const {
    return FlatDistance(racoon.gameObject(), point) <= distance;
  }
  std::string StateOf(const Racoon& racoon) const { return racoon.animator->GetCurrentStateName(); }

  // Declared before escapePoint and smoke because their initializers use it, and members are
  // initialized in the order of declaration.
  AnimalScene world;
  engine::GameObject* escapePoint = &world.AddProp("EscapePoint", "Untagged", Vector3(10, 0, -10));
  engine::ParticleSystem* smoke = [this] {
    auto& object = world.scene().CreateGameObject("Smoke");
    object.SetActive(false);
    return &object.AddComponent<engine::ParticleSystem>();
  }();
};

TEST_F(RacoonTest, RaidsTheCabbageTaskFollowsEveryCabbageItemThenVanishesAndComesBack) {
  const Vector3 crop(0, 0, 6);
  AddCrop("Carrot", Vector3(0, 0, 3));  // nearer, but not its kind
  AddCrop("Cabbage", crop);
  // One TryTask completes a task of size 1 in a later test; with 100 the filling lasts long enough
  // to be watched under way.
  SubTask& task = world.AddSubTask("Task", crop, 100);
  const Vector3 itemPlaces[] = {{5, 0, 6}, {-5, 0, 6}};
  std::vector<engine::GameObject*> items;
  for (const Vector3& place : itemPlaces) items.push_back(&world.AddProp("Item", "CabbageItem", place));
  world.AddProp("Carrot", "CarrotItem", Vector3(0, 0, -5));
  Racoon& racoon = AddRacoon();

  // It stands in the task by the cabbage and fills it by being there.
  ASSERT_TRUE(world.RunUntil([&] { return task.fill > 0; }, 10));
  EXPECT_EQ(racoon.subTask(), &task);
  // Gives the outline 0.2 to reach its inside size before it is measured.
  world.RunUntil([] { return false; }, 0.2);
  EXPECT_NEAR(task.outline->localScale().x, Racoon::kOutlineInside, 1e-3f);
  ASSERT_TRUE(world.RunUntil([&] { return task.TryGetItem(); }, 5));
  EXPECT_TRUE(Near(racoon, crop, Racoon::kCropArrivalDistance));
  EXPECT_EQ(racoon.currentState, Racoon::State::Steal);

  // Then each item of its kind in turn, for as long as the item is there.
  for (engine::GameObject* item : items) {
    const Vector3 place = item->transform().position();
    ASSERT_TRUE(world.RunUntil([&] { return Near(racoon, place, 0.3f); }, 6));
    world.RunUntil([] { return false; }, 3);
    EXPECT_TRUE(Near(racoon, place, 0.3f)) << "stays by an item that is still there";
    EXPECT_EQ(racoon.subTask(), &task) << "the task is remembered after leaving it";
    // Switching an item off is how the test takes it away; the racoon then goes on to the next, or
    // escapes after the last.
    item->SetActive(false);
  }
  const double lastItemGone = engine::Time::time();
  ASSERT_TRUE(world.RunUntil([&] { return racoon.currentState == Racoon::State::Escape; }, 2));
  EXPECT_NEAR(engine::Time::time() - lastItemGone, Racoon::kAfterLastItem, 0.05);
  EXPECT_EQ(StateOf(racoon), "Run");
  EXPECT_FLOAT_EQ(racoon.agent->speed, Racoon::kEscapeSpeed);

  // At the escape point it vanishes in a puff of smoke.
  ASSERT_TRUE(world.RunUntil([&] { return !racoon.model->activeSelf(); }, 10));
  EXPECT_TRUE(Near(racoon, escapePoint->transform().position(), Racoon::kEscapeArrivalDistance));
  EXPECT_EQ(StateOf(racoon), "Death");
  EXPECT_EQ(ActivePuffs(), 1);
  const double vanished = engine::Time::time();

  // The puff goes back to the pool after two seconds of real time, even with the game stopped.
  engine::Time::SetTimeScale(0);
  world.RunUntil([] { return false; }, 1.9);
  EXPECT_EQ(ActivePuffs(), 1);
  world.RunUntil([] { return false; }, 0.2);
  EXPECT_EQ(ActivePuffs(), 0);
  EXPECT_FALSE(racoon.model->activeSelf());
  engine::Time::SetTimeScale(1);

  ASSERT_TRUE(world.RunUntil([&] { return racoon.model->activeSelf(); }, 11));
  EXPECT_NEAR(engine::Time::time() - vanished, Racoon::kTimeAway, 0.05);
  // A second puff marks the return; the first one is already back in the pool.
  EXPECT_EQ(ActivePuffs(), 1);
  EXPECT_EQ(racoon.currentState, Racoon::State::Idle);
  EXPECT_EQ(racoon.subTask(), nullptr);
  EXPECT_FLOAT_EQ(racoon.agent->speed, Racoon::kSpeedAfterReturn);
  const double back = engine::Time::time();
  ASSERT_TRUE(world.RunUntil([&] { return racoon.currentState == Racoon::State::Find; }, 6));
  EXPECT_NEAR(engine::Time::time() - back, Racoon::kRestBeforeSearch, 0.05);
}

struct KindCase {
  const char* name;
  CropType kind;
  Vector3 expectedCrop;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase; without it a failure would print the raw bytes of the case.
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class RacoonKindTest : public RacoonTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RacoonKindTest, GoesForTheNearestCropOfItsOwnKind) {
  // The distances are 5 and 7 for cabbages, 4 and 6 for carrots. The nearest crop overall is a
  // carrot, so a search by distance alone would fail the cabbage case.
  AddCrop("Cabbage", Vector3(0, 0, 5));
  AddCrop("Carrot", Vector3(0, 0, -4));
  AddCrop("Carrot", Vector3(6, 0, 0));
  AddCrop("Cabbage", Vector3(-7, 0, 0));
  Racoon& racoon = AddRacoon(GetParam().kind);
  ASSERT_TRUE(world.RunUntil([&] { return StateOf(racoon) == "Attack"; }, 10));
  EXPECT_TRUE(Near(racoon, GetParam().expectedCrop, Racoon::kCropArrivalDistance));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RacoonKindTest,
                         ::testing::Values(KindCase{"Cabbage", CropType::Cabbage, {0, 0, 5}},
                                           KindCase{"Carrot", CropType::Carrot, {0, 0, -4}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoTaskCase {
  const char* name;
  bool fieldSwitchedOff;
  // The distinct values of currentState in the order they are expected to be seen, frame by frame.
  std::vector<Racoon::State> states;
};
void PrintTo(const NoTaskCase& c, std::ostream* os) {
  *os << c.name;
}

class RacoonNoTaskTest : public RacoonTest, public ::testing::WithParamInterface<NoTaskCase> {};

// Without a task: a standing field sends it straight back to the search (through a Steal that ends
// in the same frame), a field switched off while it walked sends it to rest.
TEST_P(RacoonNoTaskTest, ReachingACropWithoutATask) {
  engine::GameObject& crop = AddCrop("Cabbage", Vector3(0, 0, 5));
  Racoon& racoon = AddRacoon();
  // Waits until the racoon is on its way, so that the field is switched off after the crop has
  // been chosen.
  ASSERT_TRUE(world.RunUntil([&] { return StateOf(racoon) == "Walk"; }, 3));
  if (GetParam().fieldSwitchedOff) crop.transform().parent()->gameObject().SetActive(false);
  std::vector<Racoon::State> states;
  int walks = 0;
  std::string lastAnimation;
  world.RunUntil(
      [&] {
        // A state entered and left within one frame leaves no entry, which is why the standing
        // field expects Find alone.
        if (states.empty() || states.back() != racoon.currentState) states.push_back(racoon.currentState);
        if (StateOf(racoon) != lastAnimation && StateOf(racoon) == "Walk") ++walks;
        lastAnimation = StateOf(racoon);
        return false;
      },
      6);
  EXPECT_EQ(states, GetParam().states);
  if (!GetParam().fieldSwitchedOff) {
    EXPECT_EQ(walks, 1) << "walks to the same crop again after the search";
    EXPECT_TRUE(Puffs().empty());
  } else {
    EXPECT_EQ(Puffs().size(), 1u) << "the reappearance puff of Idle";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RacoonNoTaskTest,
    ::testing::Values(NoTaskCase{"FieldStanding", false, {Racoon::State::Find}},
                      NoTaskCase{"FieldSwitchedOff", true, {Racoon::State::Find, Racoon::State::Idle}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RacoonTest, AnAlreadyCompletedTaskIsLeftAtOnceForTheItems) {
  const Vector3 crop(0, 0, 5);
  AddCrop("Cabbage", crop);
  // Size 1, so the single TryTask below completes it before the racoon is added.
  SubTask& task = world.AddSubTask("Task", crop, 1);
  // Its trigger outside the open elements, so that it still counts once the task is complete.
  world.scene().Find("Task/Open/Trigger")->transform().SetParent(&task.transform(), true);
  task.TryTask();
  ASSERT_TRUE(task.TryGetItem());
  Racoon& racoon = AddRacoon();
  ASSERT_TRUE(world.RunUntil([&] { return racoon.currentState == Racoon::State::Steal; }, 10));
  const double arrived = engine::Time::time();
  // No item of its kind: one second for the item search and half a second after the (empty) list.
  ASSERT_TRUE(world.RunUntil([&] { return racoon.currentState == Racoon::State::Escape; }, 3));
  EXPECT_NEAR(engine::Time::time() - arrived, Racoon::kSearchPause + Racoon::kAfterLastItem, 0.05);
}

struct UnraidedCase {
  const char* name;
  CropType kind;
};
void PrintTo(const UnraidedCase& c, std::ostream* os) {
  *os << c.name;
}

class RacoonUnraidedKindTest : public RacoonTest, public ::testing::WithParamInterface<UnraidedCase> {};

TEST_P(RacoonUnraidedKindTest, StopsWithTheUnmatchedValueError) {
  AddCrop("Cabbage", Vector3(0, 0, 5));
  // Must exist before the run, since the error is logged while the scene advances and not thrown
  // out of RunUntil.
  engine::LogCapture log;
  Racoon& racoon = AddRacoon(GetParam().kind);
  world.RunUntil([] { return false; }, 5);
  EXPECT_TRUE(log.Contains("unmatched value " + CropTypeName(GetParam().kind))) << "logged";
  EXPECT_LT(FlatDistance(racoon.gameObject(), Vector3(0)), 0.01f) << "the state machine has stopped";
  // Called directly, the method throws to its caller. FAIL returns from the test instead of
  // throwing, so the catch cannot swallow it.
  try {
    racoon.SwitchTargetResource();
    FAIL() << "no error";
  } catch (const UnmatchedCropType& error) {
    EXPECT_EQ(error.value(), GetParam().kind);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RacoonUnraidedKindTest,
                         ::testing::Values(UnraidedCase{"Coin", CropType::Coin},
                                           UnraidedCase{"Meat", CropType::Meat},
                                           UnraidedCase{"Hamburger", CropType::Hamburger},
                                           UnraidedCase{"OutsideTheEnumeration", static_cast<CropType>(9)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
