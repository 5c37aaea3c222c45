// Craft tasks: paid step by step, saved on every payment, paused for 2 seconds after each step.
#include <gtest/gtest.h>

#include "world/mini_world.h"

namespace {

// Pays a craft task unit by unit through TryUnlock and compares the live component, its label and
// the record on disk. The fixture builds one area whose task has two steps, 3 units for 5
// experience and 2 units for 8, runs the first frame, then switches the model on and displays the
// task. It hands out no coins, so a test whose payments should land must call Coins first. The
// folder is declared before the world, so it is in place when the world is built and outlives it.
class CraftTaskTest : public testing::Test {
 protected:
  CraftTaskTest() {
    parts = world.AddArea({0, 0, 0}, 1, 10, {{3, 5}, {2, 8}});
    world.Begin();
    craft().EnabledModel(true);
    craft().DisplayCraft();
  }
  CraftTask& craft() { return *parts.craft; }
  engine::OrderedJson SavedCraft() const {
    return engine::OrderedJson::parse(MiniWorld::WorldText())["craftTask"][0];
  }
  void Coins(int amount) { world.inventory->CropHarvestLargeCallback(CropType::Coin, amount); }

  TempDataFolder folder;
  MiniWorld world;
  MiniWorld::AreaParts parts{};
};

TEST_F(CraftTaskTest, StepsArePaidOneUnitAtATimeWithAPauseAfterEach) {
  Coins(10);
  std::vector<std::string> labels;
  std::vector<int> savedPrices;
  for (int i = 0; i < 3; ++i) {
    // The third payment takes the first step from 1 to 0, so the label and the saved amount jump
    // to the second step's price of 2.
    craft().TryUnlock();
    labels.push_back(craft().priceText->text);
    savedPrices.push_back(SavedCraft()["initialResource"]);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "2"}));
  EXPECT_EQ(savedPrices, (std::vector<int>{2, 1, 2}));  // every payment is saved at once
  EXPECT_EQ(SavedCraft()["currentStep"], 1);
  EXPECT_EQ(world.manager->GetExp(), 5);
  EXPECT_TRUE(craft().steps[0].building->gameObject().activeSelf());
  EXPECT_TRUE(craft().GetLock());

  craft().TryUnlock();  // during the pause
  EXPECT_EQ(craft().GetCurrentResource(), 2);
  EXPECT_EQ(world.inventory->GetResourcesAmount(CropType::Coin), 7);
  world.engine().RunSeconds(1.9);
  craft().TryUnlock();
  EXPECT_EQ(craft().GetCurrentResource(), 2);
  world.engine().RunSeconds(0.2);
  EXPECT_FALSE(craft().GetLock());

  craft().TryUnlock();
  craft().TryUnlock();
  EXPECT_EQ(world.manager->GetExp(), 13);
  EXPECT_EQ(craft().GetCurrentStep(), 2);
  EXPECT_FALSE(craft().lockedElements->activeSelf());
  EXPECT_EQ(SavedCraft()["currentStep"], 2);
  // Lets the pause run out first, so that the refusal comes from the finished task and not from
  // the lock.
  world.engine().RunSeconds(2.1);
  craft().TryUnlock();  // finished: refused
  EXPECT_EQ(world.inventory->GetResourcesAmount(CropType::Coin), 5);
}

TEST_F(CraftTaskTest, ABuiltPartBouncesInFromSevenTenths) {
  // Exactly the first step's price: the third payment completes the part, and no frame runs before
  // the starting scale is read.
  Coins(3);
  for (int i = 0; i < 3; ++i) craft().TryUnlock();
  engine::Transform& part = *craft().steps[0].building;
  EXPECT_EQ(part.localScale(), engine::Vector3(0.7f));
  world.engine().RunSeconds(0.6);
  EXPECT_EQ(part.localScale(), engine::Vector3(1));
}

TEST_F(CraftTaskTest, NoUnitMeansNoPayment) {
  craft().TryUnlock();
  EXPECT_EQ(craft().GetCurrentResource(), 3);
  EXPECT_TRUE(craft().TryUseResources());
}

TEST_F(CraftTaskTest, RestoringAStepShowsTheBuiltPartsOnly) {
  craft().SetCraftData(1, 1);
  craft().DisplayCraft();
  EXPECT_EQ(craft().exp, 8);
  EXPECT_EQ(craft().priceText->text, "1");
  EXPECT_TRUE(craft().steps[0].building->gameObject().activeSelf());
  EXPECT_FALSE(craft().steps[1].building->gameObject().activeSelf());
  EXPECT_TRUE(craft().lockedElements->activeSelf());
}

TEST_F(CraftTaskTest, RestoringTheFinishedStateHidesTheBoardAndKeepsTheExperience) {
  craft().SetCraftData(2, 0);
  craft().DisplayCraft();
  // Step 2 lies past the two steps, so there is no reward to pick up and exp stays at the first
  // step's 5.
  EXPECT_EQ(craft().exp, 5);
  EXPECT_FALSE(craft().lockedElements->activeSelf());
  EXPECT_TRUE(craft().steps[0].building->gameObject().activeSelf());
  EXPECT_TRUE(craft().steps[1].building->gameObject().activeSelf());
  EXPECT_EQ(craft().LoadCraftData(), (std::pair<int, int>{3, 0}));
}

}  // namespace
