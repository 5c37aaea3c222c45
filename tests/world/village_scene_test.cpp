// The village scene through the loop: its first run, a restart, a chunk bought, a house destroyed
// with everything that follows, and a rebuild paid for.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "analytics/adjust_events.h"
#include "platform/ui/slider.h"
#include "shell/developer_overlay.h"
#include "world/area_walls.h"
#include "world/purchase_animal.h"
#include "world/stage_view.h"
#include "world/village_session.h"

namespace {

using engine::OrderedJson;

// Goes through the member pointer that ChunkTokenProperty picks for the event, read from the full
// test key set. An event with no token gives an empty string, so two such events would collapse
// into one entry when the milestone test counts distinct tokens.
std::string PurchaseToken(Tovax::HyperCasual::AdjustEventChunk event) {
  kit_test::FullKeys keys;
  return (keys.*Tovax::HyperCasual::ChunkTokenProperty(event))().value_or("");
}

int Count(const std::vector<std::string>& tokens, const std::string& token) {
  return static_cast<int>(std::count(tokens.begin(), tokens.end(), token));
}

// Each test gets its own fixture, and with it its own session and data folder, so no saved file
// carries over from one test to the next. The scene has already run its first frame when a test
// body begins.
class VillageSceneTest : public testing::Test {
 protected:
  void SetUp() override { session.Start(); }
  // Brings the experience to the current level's maximum.
  void FillLevel() {
    WorldManager& manager = session.manager();
    // Zero or less when the experience is already at or past the maximum; the guard below then
    // adds nothing.
    int missing = manager.GetCurrentLevelMaxExpSO() - manager.GetExp();
    if (missing > 0) manager.AddExp(missing, false);
  }
  // Hits the first standing house of the current level's area until it falls.
  House& DestroyCurrentHouse() {
    // Levels count from 1 and areas from 0, so level 1 picks areas()[0].
    House& house = *session.areas()[static_cast<size_t>(session.manager().GetLevel() - 1)]->GetHouse();
    // Must come before the hits: a house keeps its last hit points until the level's experience is
    // full, and the loop below would then never end.
    FillLevel();
    session.RunSeconds(1.6);  // let the gauge settle
    while (house.GetCurrentHp() > 0) house.TryAttackHouse(2);
    // The reference points into the running scene and is good only until the session is stopped or
    // restarted.
    return house;
  }

  VillageSession session;
};

TEST_F(VillageSceneTest, FirstRunWritesBothFilesFromTheScene) {
  // Built from the scene's own prices and hit points, so retuning the scene does not break the
  // test. The result is compared as text, so the keys have to be added in the order the file has
  // them.
  OrderedJson expected;
  expected["chunkPrices"] = OrderedJson::array();
  for (Chunk* chunk : session.chunks()) expected["chunkPrices"].push_back(chunk->GetInitialPrice());
  expected["craftTask"] = OrderedJson::array();
  expected["houseHp"] = OrderedJson::array();
  for (Area* area : session.areas()) {
    // Ends the test here on failure, before craftTask is dereferenced.
    ASSERT_TRUE(area->TryGetCraftData());
    expected["craftTask"].push_back(
        {{"initialResource", area->craftTask->steps.at(0).initialResource}, {"currentStep", 0}});
    expected["houseHp"].push_back(area->GetHouse()->GetInitialHp());
  }
  expected["coin"] = 0;
  expected["level"] = 1;
  expected["exp"] = 0;
  expected["purchasedAnimal"] = OrderedJson::array();
  EXPECT_EQ(session.WorldText(), engine::JsonText::ToPretty(expected));
  // With nothing collected, the inventory is still written, as an empty list.
  EXPECT_EQ(session.folder().Read("inventoryData.txt"), "{\n    \"items\": []\n}");
}

TEST_F(VillageSceneTest, StartUpOpensTheFirstAreaAndShowsItsSurroundings) {
  std::vector<Area*> areas = session.areas();
  ASSERT_EQ(areas.size(), 6u);
  EXPECT_TRUE(areas[0]->IsUnlocked());
  for (size_t i = 1; i < areas.size(); ++i) EXPECT_FALSE(areas[i]->IsUnlocked()) << i;
  // The areas beside the open one show their locked look; the rest stay plain.
  std::vector<bool> revealed;
  for (Area* area : areas) revealed.push_back(area->lockedElements->activeSelf());
  // Only areas 1 and 2 border the open area 0. Area 3 gets its locked look once area 1 opens,
  // which the level-up test checks.
  EXPECT_EQ(revealed, (std::vector<bool>{false, true, true, false, false, false}));
  for (Chunk* chunk : session.chunks())
    EXPECT_EQ(chunk->gameObject().activeSelf(), chunk->capLevel <= 1) << chunk->gameObject().name;
  // One bake for the start; the first level-up brings the count to 2.
  EXPECT_EQ(session.manager().meshBakeCount(), 1);
  auto* view = session.engine().scene().FindObjectOfType<StageView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->textExp->text, "0/" + std::to_string(session.manager().GetCurrentLevelMaxExpSO()));
}

TEST_F(VillageSceneTest, BuyingAChunkSavesAtOnceAddsItsExperienceAndReportsOnePurchase) {
  Chunk& chunk = *session.chunks()[0];
  // Two units more than the price, so the 2 left in the saved inventory at the end shows that
  // exactly the price was taken.
  session.Give(chunk.cropType, chunk.GetInitialPrice() + 2);
  // Drops whatever the start reported, so the token list below holds the purchase alone.
  session.ClearEvents();
  // Each call pays one unit, so as many calls as the price finish the purchase.
  for (int i = 0; i < chunk.GetInitialPrice(); ++i) chunk.TryUnlock();
  EXPECT_TRUE(chunk.IsUnlocked());
  EXPECT_EQ(chunk.priceText->text, "0");
  EXPECT_EQ(session.WorldJson()["chunkPrices"][0], 0);
  EXPECT_EQ(session.WorldJson()["exp"], chunk.exp);
  // Comparing the whole list also fails on a second report of the same purchase.
  EXPECT_EQ(session.Tokens(), std::vector<std::string>{PurchaseToken(chunk.currentAdjustEvent)});
  EXPECT_EQ(session.InventoryJson()["items"][0]["amount"], 2);
}

// Each chunk and pen reports its own milestone (the table in the closing note says why each), and
// together they use all ten, each once.
TEST_F(VillageSceneTest, EveryChunkAndPenReportsItsMilestoneAndAllTenAreUsedOnce) {
  using Tovax::HyperCasual::AdjustEventChunk;
  const std::map<std::string, AdjustEventChunk> expected{
      {"CabbageField", AdjustEventChunk::GetStage1Cabbage},
      {"RacoonYard", AdjustEventChunk::GetStage1Racoon1},
      {"SheepPen", AdjustEventChunk::GetStage1Racoon2},
      {"CarrotField", AdjustEventChunk::GetStage2Carrot},
      {"HorseRanch", AdjustEventChunk::GetStage2Horse1},
      {"CowPen", AdjustEventChunk::GetStage2Horse2},
      {"BurgerStand", AdjustEventChunk::GetStage2Racoon1},
      {"MeatFarm", AdjustEventChunk::GetStage3Carrot},
      {"Orchard", AdjustEventChunk::GetStage3Racoon1},
      {"BearWoods", AdjustEventChunk::Bear},
  };
  std::map<std::string, AdjustEventChunk> sent;
  // The chunks are only read for their event, while the pens are also bought. Both go into one map
  // by object name, so a shared name would overwrite an entry.
  engine::Scene& scene = session.engine().scene();
  for (Chunk* chunk : scene.FindObjectsOfType<Chunk>(true))
    sent[chunk->gameObject().name] = chunk->currentAdjustEvent;
  for (PurchaseAnimal* pen : scene.FindObjectsOfType<PurchaseAnimal>(true)) {
    sent[pen->gameObject().name] = pen->currentAdjustEvent;
    // A pen bought reports its milestone.
    session.Give(CropType::Coin, pen->GetCurrentPrice());
    // Cleared for each pen, so that the check after the loop sees this pen's report and not those
    // of the pens before it.
    session.ClearEvents();
    while (!pen->IsUnlocked()) pen->TryUnlock();
    EXPECT_EQ(session.Tokens(), std::vector<std::string>{PurchaseToken(pen->currentAdjustEvent)})
        << pen->gameObject().name;
  }
  // Map equality fails on a missing name, an extra name or a wrong milestone.
  EXPECT_EQ(sent, expected);
  std::set<std::string> tokens;
  // Two names sharing a token would leave nine entries in the set instead of ten.
  for (const auto& [name, event] : sent) tokens.insert(PurchaseToken(event));
  EXPECT_EQ(tokens.size(), 10u) << "the ten milestones, each once";
}

TEST_F(VillageSceneTest, ARestartRestoresWhatWasPaidAndStruck) {
  Chunk& chunk = *session.chunks()[1];
  // Three units given and three paid, so the restored inventory must hold 0 of this kind.
  session.Give(chunk.cropType, 3);
  for (int i = 0; i < 3; ++i) chunk.TryUnlock();
  House& house = *session.areas()[0]->GetHouse();
  house.TryAttackHouse(2);
  session.manager().AddExp(7, false);
  session.RunSeconds(1.1);
  int price = chunk.GetCurrentPrice();
  int hp = house.GetCurrentHp();
  CropType kind = chunk.cropType;

  session.Restart();  // the old scene's objects are gone from here on
  // Chunks, areas and houses are looked up again through the session, because the restart built
  // new ones.
  EXPECT_EQ(session.chunks()[1]->GetCurrentPrice(), price);
  EXPECT_EQ(session.chunks()[1]->priceText->text, std::to_string(price));
  EXPECT_EQ(session.areas()[0]->GetHouse()->GetCurrentHp(), hp);
  EXPECT_EQ(session.manager().GetExp(), 7);
  EXPECT_EQ(session.manager().GetLevel(), 1);
  EXPECT_EQ(session.inventory().GetResourcesAmount(kind), 0);
}

TEST_F(VillageSceneTest, TheLastHitPointsHoldUntilTheLevelsExperienceIsThere) {
  House& house = *session.areas()[0]->GetHouse();
  while (house.GetCurrentHp() > 3) house.TryAttackHouse(2);
  // Short of full experience, the next hit leaves this value as it is and shows the popup; once
  // the level is filled, the same hit lands and hides it.
  int held = house.GetCurrentHp();
  house.TryAttackHouse(2);
  EXPECT_EQ(house.GetCurrentHp(), held);
  EXPECT_TRUE(house.popup->activeSelf());
  FillLevel();
  house.TryAttackHouse(2);
  EXPECT_FALSE(house.popup->activeSelf());
  EXPECT_LT(house.GetCurrentHp(), held);
}

TEST_F(VillageSceneTest, ADestroyedHouseLevelsUpAndOpensTheNextArea) {
  session.ClearEvents();
  House& house = DestroyCurrentHouse();
  int exp = session.manager().GetExp();
  // Reported by the last hit itself: no time has run since.
  EXPECT_EQ(Count(session.Tokens(), "tok-AdjustClearStage1"), 1);
  CraftTask& craft = *session.areas()[0]->craftTask;
  // Time counts from the last hit. At 1.4 s the level is still 1, at 1.4 + 0.3 = 1.7 s it is 2,
  // and by 2.7 s the rebuild's model has replaced the house.
  session.RunSeconds(1.4);
  EXPECT_EQ(session.manager().GetLevel(), 1);  // the gauge still runs
  EXPECT_FALSE(craft.model->activeSelf());
  session.RunSeconds(0.3);
  EXPECT_EQ(session.manager().GetLevel(), 2);
  // The level-up carries the experience over without resetting it.
  EXPECT_EQ(session.manager().GetExp(), exp);
  EXPECT_EQ(session.WorldJson()["level"], 2);
  std::vector<Area*> areas = session.areas();
  EXPECT_TRUE(areas[1]->IsUnlocked());
  // The border between areas 0 and 1 has a wall on either side, and both must go for the way to be
  // open.
  EXPECT_FALSE(areas[0]->areaWalls->rightWall->activeSelf());
  EXPECT_FALSE(areas[1]->areaWalls->leftWall->activeSelf());
  EXPECT_TRUE(areas[3]->lockedElements->activeSelf());  // in front of the new area
  session.RunSeconds(1.0);                              // 2.7 s after the last hit
  EXPECT_TRUE(craft.model->activeSelf());
  EXPECT_FALSE(house.houseObject->gameObject().activeSelf());
  EXPECT_EQ(session.WorldJson()["houseHp"][0], 0);
  EXPECT_EQ(session.manager().meshBakeCount(), 2);
}

TEST_F(VillageSceneTest, TheDeveloperLevelUpShowsTheNewLevelOnTheBadgeAndStopsAtTheLast) {
  auto* overlay = session.engine().scene().FindObjectOfType<DeveloperOverlay>(true);
  auto* view = session.engine().scene().FindObjectOfType<StageView>();
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(view, nullptr);
  WorldManager& manager = session.manager();
  // The highest level is one less than the table's count: a count of 7 would stop at 6.
  const int last = manager.GetExpListCount() - 1;
  ASSERT_GT(last, 2);
  while (manager.GetLevel() < last) {
    const int before = manager.GetLevel();
    overlay->Run(DeveloperAction::LevelUp);
    session.RunFrames(1);
    // An assert rather than an expect, since a level that never rose would keep this loop going
    // forever.
    ASSERT_EQ(manager.GetLevel(), before + 1);
    EXPECT_EQ(view->levelText->text, std::to_string(before + 1));
    // The experience reads 0 at every level because nothing has been earned in this test.
    EXPECT_EQ(view->textExp->text, "0/" + std::to_string(manager.GetCurrentLevelMaxExpSO()));
  }
  overlay->Run(DeveloperAction::LevelUp);
  EXPECT_EQ(manager.GetLevel(), last) << "never past the table";
  EXPECT_EQ(view->levelText->text, std::to_string(last));
}

TEST_F(VillageSceneTest, TheRebuildIsPaidStepByStepAndSurvivesARestart) {
  DestroyCurrentHouse();
  // Longer than the 2.7 s after which the model is known to show.
  session.RunSeconds(3);
  CraftTask& craft = *session.areas()[0]->craftTask;
  int firstPrice = craft.steps[0].initialResource;
  // Covers the first step plus two units: one for the payment after the pause and one to spare, so
  // the paused call is not refused for lack of resources.
  session.Give(craft.cropType, firstPrice + 2);
  int exp = session.manager().GetExp();
  for (int i = 0; i < firstPrice; ++i) craft.TryUnlock();
  EXPECT_EQ(craft.GetCurrentStep(), 1);
  EXPECT_EQ(session.manager().GetExp(), exp + craft.steps[0].exp);
  craft.TryUnlock();  // paused
  // The paused call took nothing, so the second step still asks its full price.
  EXPECT_EQ(craft.GetCurrentResource(), craft.steps[1].initialResource);
  // Outlasts the pause after a finished step, so the next call pays one unit.
  session.RunSeconds(2.1);
  craft.TryUnlock();
  EXPECT_EQ(session.WorldJson()["craftTask"][0],
            OrderedJson({{"initialResource", craft.steps[1].initialResource - 1}, {"currentStep", 1}}));

  session.Restart();
  // Fetched anew, as craft refers to an object of the scene that was just replaced.
  CraftTask& restored = *session.areas()[0]->craftTask;
  EXPECT_TRUE(restored.model->activeSelf());
  EXPECT_EQ(restored.GetCurrentStep(), 1);
  EXPECT_EQ(restored.GetCurrentResource(), restored.steps[1].initialResource - 1);
  // The finished step's building stands, while the one being paid for stays hidden.
  EXPECT_TRUE(restored.steps[0].building->gameObject().activeSelf());
  EXPECT_FALSE(restored.steps[1].building->gameObject().activeSelf());
  EXPECT_FALSE(session.areas()[0]->GetHouse()->houseObject->gameObject().activeSelf());
  EXPECT_EQ(session.manager().GetLevel(), 2);
}

TEST_F(VillageSceneTest, ACorruptSaveIsKeptAsideAndTheVillageStartsAgain) {
  std::string good = session.WorldText();
  // The engine goes first, so no running game can write over the files damaged below.
  session.Stop();
  // A third of the text lacks the closing brace, so it cannot parse as JSON; the inventory below
  // is cut off inside its array.
  session.folder().Write("worldData.txt", good.substr(0, good.size() / 3));
  session.folder().Write("inventoryData.txt", "{\"items\": [");
  session.Start();
  EXPECT_EQ(session.folder().FilesStartingWith("worldData.txt.bad-").size(), 1u);
  EXPECT_EQ(session.folder().FilesStartingWith("inventoryData.txt.bad-").size(), 1u);
  // The new start writes the same text as the first run, so nothing of the damaged save leaks into
  // it.
  EXPECT_EQ(session.WorldText(), good);
  EXPECT_TRUE(session.areas()[0]->IsUnlocked());
}

}  // namespace
