// Houses: hits, smoke, the guarded last hit points and the collapse with its timeline.
#include <gtest/gtest.h>

#include "village/person_reaction.h"
#include "world/mini_world.h"

namespace {

// Hits a house through TryAttackHouse and then advances the engine clock to check its smoke,
// popup, saving and collapse. The fixture builds two areas with 10 hit points per house, the first
// with a craft task, and a stage with a camera. It leaves Begin to the tests, because some must
// add objects or restore hit points before the first frame. Level 1 ends at 20 experience here, so
// tests that want the house to fall at level 1 add 20 first; without it the last hit points are
// guarded.
class HouseTest : public testing::Test {
 protected:
  HouseTest() {
    first = world.AddArea({0, 0, 0}, 1, 10, {{3, 5}, {2, 8}});
    second = world.AddArea({5, 0, 0}, 2, 10);
    world.AddStage();
  }
  House& house() { return *first.house; }

  TempDataFolder folder;
  MiniWorld world{{20, 250, 500, 1000}};
  MiniWorld::AreaParts first{}, second{};
};

// The effects do not start in the order of their numbers: going from 10 to 8 starts smoke1, 5 adds
// smoke3, and 3 adds smoke2.
TEST_F(HouseTest, HitsLowerTheLabelAndAddSmokeAsTheHouseWeakens) {
  world.Begin();
  world.manager->AddExp(20, false);  // past the guard
  struct Step {
    int damage;
    const char* label;
    bool smoke1, smoke2, smoke3;
  };
  const Step steps[] = {
      {2, "8/10", true, false, false}, {3, "5/10", true, false, true}, {2, "3/10", true, true, true}};
  EXPECT_FALSE(house().smoke1->isPlaying());
  for (const Step& step : steps) {
    house().TryAttackHouse(step.damage);
    EXPECT_EQ(house().hpText->text, step.label);
    EXPECT_EQ(house().smoke1->isPlaying(), step.smoke1) << step.label;
    EXPECT_EQ(house().smoke2->isPlaying(), step.smoke2) << step.label;
    EXPECT_EQ(house().smoke3->isPlaying(), step.smoke3) << step.label;
  }
}

// The guard looks at the hit points before a hit, not at what the hit would leave: 6 and 4 let it
// through, 2 does not while experience is below 20.
TEST_F(HouseTest, TheLastThreeHitPointsWaitForTheLevelsExperience) {
  world.Begin();
  house().TryAttackHouse(4);
  house().TryAttackHouse(2);  // from 6 the hit lands
  house().TryAttackHouse(2);  // from 4 as well, leaving 2
  ASSERT_EQ(house().GetCurrentHp(), 2);
  // With the earlier request cleared, a request seen after the next hit could come from that hit
  // alone, which is how the test shows that a refused hit asks for no save.
  world.engine().RunSeconds(1.1);  // the periodic save clears the request
  ASSERT_FALSE(world.manager->GetShouldSave());
  house().TryAttackHouse(2);
  EXPECT_EQ(house().GetCurrentHp(), 2);
  EXPECT_EQ(house().hpText->text, "2/10");
  EXPECT_TRUE(house().popup->activeSelf());
  EXPECT_FALSE(world.manager->GetShouldSave());
  world.manager->AddExp(20, false);
  house().TryAttackHouse(5);
  EXPECT_FALSE(house().popup->activeSelf());
  EXPECT_EQ(house().GetCurrentHp(), 0);  // not -3
  EXPECT_EQ(house().hpText->text, "0/10");
}

// A hit asks for a save instead of writing at once. The hit comes just after a periodic save, so
// the disk still holds 10 until the next one writes 8.
TEST_F(HouseTest, HitPointChangesAreSavedWithinASecond) {
  world.Begin();
  world.engine().RunSeconds(1.1);
  house().TryAttackHouse(2);
  EXPECT_EQ(engine::OrderedJson::parse(MiniWorld::WorldText())["houseHp"][0], 10);
  world.engine().RunSeconds(1.0);
  EXPECT_EQ(engine::OrderedJson::parse(MiniWorld::WorldText())["houseHp"][0], 8);
}

TEST_F(HouseTest, ADestroyedHouseEvacuatesBurstsAndShowsItsCraftTask) {
  // The neighbour hangs under subTaskGroup, the group whose people leave together with the family,
  // and is in place before the first frame.
  auto& neighbour =
      world.scene().CreateGameObject("Neighbour", &house().subTaskGroup->gameObject().transform());
  auto& person = neighbour.AddComponent<PersonReaction>();
  person.people.Reset(&world.scene().CreateGameObject("Figure", &neighbour.transform()).transform());
  world.Begin();
  world.manager->AddExp(20, false);
  std::vector<std::pair<int, bool>> gains;
  // Subscribed after the 20 experience were added, so the list holds just the collapse reward: 10,
  // which brings the total from 20 to 30.
  world.manager->OnAddExp.Add([&](int value, bool flag) { gains.emplace_back(value, flag); });
  house().TryAttackHouse(10);
  EXPECT_EQ(gains, (std::vector<std::pair<int, bool>>{{10, true}}));
  EXPECT_EQ(world.manager->GetExp(), 30);
  EXPECT_TRUE(house().respawnParticle->isPlaying());

  // The waits below add up, and the times in the remarks count from the fatal hit: 0.2, 0.7, 1.8,
  // 2.8, 8.5 and 8.9 seconds.
  world.engine().RunSeconds(0.2);
  EXPECT_TRUE(house().model->gameObject().activeSelf());
  world.engine().RunSeconds(0.5);  // 0.7 s: the neighbours are off
  EXPECT_TRUE(person.enbaledEscape);
  EXPECT_FALSE(person.people->gameObject().activeSelf());
  EXPECT_TRUE(house().houseObject->gameObject().activeSelf());
  world.engine().RunSeconds(1.1);  // 1.8 s: burst, the standing house is gone
  EXPECT_FALSE(house().houseObject->gameObject().activeSelf());
  EXPECT_FALSE(house().lockedElements->activeSelf());
  EXPECT_FALSE(first.craft->model->activeSelf());
  world.engine().RunSeconds(1.0);  // 2.8 s: the rebuild site
  EXPECT_TRUE(first.craft->model->activeSelf());
  EXPECT_EQ(first.craft->priceText->text, "3");
  world.engine().RunSeconds(5.7);  // 8.5 s
  EXPECT_TRUE(house().model->gameObject().activeSelf());
  world.engine().RunSeconds(0.4);  // 8.9 s: the family has faded out
  EXPECT_FALSE(house().model->gameObject().activeSelf());
}

TEST_F(HouseTest, TheFamilyRunsToTheEscapePointsAtSteadySpeed) {
  world.Begin();
  world.manager->AddExp(20, false);
  // Both points are read before the hit, while the kid still stands at its starting place.
  engine::Vector3 kidStart = house().kid->position();
  engine::Vector3 kidGoal = house().escapePos1->position();
  house().TryAttackHouse(10);
  world.engine().RunSeconds(5.1);  // the kid starts 0.1 s in and runs for 10 s
  // At 5.1 s the kid has run 5 of its 10 seconds, so steady speed puts it at the midpoint; easing
  // in or out alone would not be noticed there, a late start or a wrong duration would.
  engine::Vector3 halfway = kidStart + (kidGoal - kidStart) * 0.5f;
  EXPECT_LT(engine::math::Distance(house().kid->position(), halfway), 0.05f);
}

TEST_F(HouseTest, TheCameraShowsTheCurrentLevelsAreaAfterTheEvacuation) {
  world.Begin();
  world.manager->LevelUp();  // level 2: the shot goes to the second area
  // The guard follows the current level, so after the level-up it takes that level's maximum, 250,
  // to let the hit destroy the house.
  world.manager->AddExp(world.manager->GetCurrentLevelMaxExpSO(), false);
  house().TryAttackHouse(10);
  auto& camera = *world.scene().Find("StageCamera")->GetComponent<engine::VirtualCamera>();
  world.engine().RunSeconds(8.8);
  EXPECT_EQ(camera.priority, 100);
  // The second area stands at x 5 and its camera point 10 behind it, so the camera should arrive
  // at x 5, z -10.
  engine::Vector3 point = second.area->cameraPos->position();
  EXPECT_NEAR(camera.transform().position().x, point.x, 1e-4);
  EXPECT_NEAR(camera.transform().position().z, point.z, 1e-4);
  EXPECT_NEAR(camera.transform().position().y, 20, 1e-4);  // keeps its height
  // Brackets the end of the shot: the raised priority still holds at 11.1 s and is back to 0 at
  // 11.4 s.
  world.engine().RunSeconds(2.3);
  EXPECT_EQ(camera.priority, 100);
  world.engine().RunSeconds(0.3);
  EXPECT_EQ(camera.priority, 0);
}

TEST_F(HouseTest, HitsOnADestroyedHouseOnlyHideThePopup) {
  world.Begin();
  house().Initialize(0);
  house().popup->SetActive(true);
  world.manager->AddExp(20, false);
  house().TryAttackHouse(2);
  EXPECT_FALSE(house().popup->activeSelf());
  EXPECT_EQ(house().GetCurrentHp(), 0);
  // Still the 20 added above, so the hit on the rubble pays no second collapse reward.
  EXPECT_EQ(world.manager->GetExp(), 20);
}

TEST_F(HouseTest, AStoredZeroRestoresTheRubbleWithoutAnEvacuation) {
  house().Initialize(0);
  EXPECT_EQ(house().hpText->text, "0/10");
  EXPECT_TRUE(house().unlockedElements->activeSelf());
  EXPECT_FALSE(house().lockedElements->activeSelf());
  world.Begin();
  // Long enough to tell the two cases apart: after a fatal hit the family is already visible at
  // 0.2 s.
  world.engine().RunSeconds(0.5);
  EXPECT_FALSE(house().model->gameObject().activeSelf());
}

TEST_F(HouseTest, TheStageNumbersItsHousesInChildOrder) {
  // Added before Begin, so the third house exists when the first frame hands out the numbers,
  // which start at 1.
  auto third = world.AddArea({10, 0, 0}, 3);
  world.Begin();
  EXPECT_EQ(first.house->GetAdjustCount(), 1);
  EXPECT_EQ(second.house->GetAdjustCount(), 2);
  EXPECT_EQ(third.house->GetAdjustCount(), 3);
  EXPECT_NE(first.house->GetStage(), nullptr);
}

}  // namespace
