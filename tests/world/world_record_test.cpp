// The world record's file: what a first run writes, what a restart restores, how short and long lists
// are repaired, and when saves happen.
#include <gtest/gtest.h>

#include "world/mini_world.h"
#include "world/world_data_file.h"

namespace {

using engine::OrderedJson;

// Three chunks priced 10, 20, 30 and two areas, each with a house of 5 hit points and a two-step craft.
struct SmallWorld {
  // The constructor does the whole start-up, loading included, so a test that wants a stored
  // record must write it before it creates a SmallWorld. Chunk i costs 10 * (i + 1), so a fourth
  // chunk costs 40.
  explicit SmallWorld(int chunks = 3) {
    for (int i = 0; i < chunks; ++i) world.AddChunk(10 * (i + 1));
    // Each pair is one craft step: the resources it needs, then the experience it gives. Here step
    // 0 needs 4 and gives 10, and step 1 needs 6 and gives 20.
    first = world.AddArea({0, 0, 0}, 1, 5, {{4, 10}, {6, 20}});
    second = world.AddArea({5, 0, 0}, 2, 5, {{7, 10}, {9, 20}});
    world.Begin();
  }
  MiniWorld world;
  MiniWorld::AreaParts first{}, second{};
};

// GoogleTest builds a new fixture for each test, so no record carries over from one test to the
// next. The SmallWorld is a local of the test body and is gone before the folder is.
class WorldRecordTest : public testing::Test {
 protected:
  // Call this before creating a SmallWorld; the record is read while the world starts.
  void WriteRecord(const OrderedJson& record) {
    folder.Write("worldData.txt", engine::JsonText::ToPretty(record));
  }
  // Parses the file afresh on each call, so it shows what has reached the disk, not what the
  // manager holds in memory. A missing or broken file makes the parse throw, which fails the test.
  OrderedJson Saved() const { return OrderedJson::parse(folder.Read("worldData.txt")); }
  TempDataFolder folder;
};

TEST_F(WorldRecordTest, FirstRunWritesTheScenesStartingValuesInKeyOrder) {
  SmallWorld run;
  // The whole text is compared, so key order, the four-space indent and the missing final newline
  // all count. Each craft entry starts at step 0 with that step's resources, 4 and 7.
  EXPECT_EQ(folder.Read("worldData.txt"),
            "{\n"
            "    \"chunkPrices\": [\n        10,\n        20,\n        30\n    ],\n"
            "    \"craftTask\": [\n"
            "        {\n            \"initialResource\": 4,\n            \"currentStep\": 0\n        },\n"
            "        {\n            \"initialResource\": 7,\n            \"currentStep\": 0\n        }\n"
            "    ],\n"
            "    \"houseHp\": [\n        5,\n        5\n    ],\n"
            "    \"coin\": 0,\n    \"level\": 1,\n    \"exp\": 0,\n    \"purchasedAnimal\": []\n"
            "}");
  EXPECT_EQ(run.world.manager->GetLevel(), 1);
  EXPECT_EQ(run.world.manager->GetDataPath(), folder.File("worldData.txt"));
}

TEST_F(WorldRecordTest, RestartRestoresPricesHitPointsCraftLevelAndExperience) {
  // Nearly every value differs from the scene's own, so a default left in place would show. Chunk
  // 0 has 3 of 10 left to pay, chunk 1 is paid off, and the first craft is on its second step with
  // 2 of 6 resources left.
  WriteRecord({{"chunkPrices", {3, 0, 30}},
               {"craftTask",
                {{{"initialResource", 2}, {"currentStep", 1}}, {{"initialResource", 7}, {"currentStep", 0}}}},
               {"houseHp", {0, 4}},
               {"coin", 50},
               {"level", 2},
               {"exp", 180},
               {"purchasedAnimal", OrderedJson::array()}});
  int unlockEvents = 0;
  // The listener has to be in place before the world starts, because loading is what it watches.
  // The event is static and the lambda refers to a local, so it is removed again straight
  // afterwards.
  auto token = Chunk::OnUnlocked.Add([&] { ++unlockEvents; });
  SmallWorld run;
  Chunk::OnUnlocked.Remove(token);
  WorldManager& manager = *run.world.manager;
  EXPECT_EQ(manager.GetLevel(), 2);
  EXPECT_EQ(manager.GetExp(), 180);
  EXPECT_EQ(manager.GetCoins(), 0);  // the stored coin counter is never read back
  // Children stand in the order the chunks were added, the same order as the entries of
  // chunkPrices.
  auto chunks = run.world.world->transform().children();
  EXPECT_EQ(chunks[0]->gameObject().GetComponent<Chunk>()->GetCurrentPrice(), 3);
  EXPECT_EQ(chunks[0]->gameObject().GetComponent<Chunk>()->priceText->text, "3");
  EXPECT_TRUE(chunks[1]->gameObject().GetComponent<Chunk>()->IsUnlocked());
  EXPECT_EQ(unlockEvents, 0);  // a stored 0 opens the chunk silently
  EXPECT_EQ(run.second.house->GetCurrentHp(), 4);
  EXPECT_EQ(run.second.house->hpText->text, "4/5");
  EXPECT_TRUE(run.second.area->IsUnlocked());
  // The destroyed house comes back destroyed with its craft task at its stored progress.
  EXPECT_FALSE(run.first.house->houseObject->gameObject().activeSelf());
  EXPECT_TRUE(run.first.house->unlockedElements->activeSelf());
  EXPECT_TRUE(run.first.craft->model->activeSelf());
  // The stored step is an index: 1 means step 0 is finished, so its building shows while that of
  // step 1 does not, and the experience on offer is the second step's 20.
  EXPECT_EQ(run.first.craft->GetCurrentStep(), 1);
  EXPECT_EQ(run.first.craft->GetCurrentResource(), 2);
  EXPECT_EQ(run.first.craft->priceText->text, "2");
  EXPECT_TRUE(run.first.craft->steps[0].building->gameObject().activeSelf());
  EXPECT_FALSE(run.first.craft->steps[1].building->gameObject().activeSelf());
  EXPECT_EQ(run.first.craft->exp, 20);
  // Nothing is written while loading; the next save writes the counter as 0.
  EXPECT_EQ(Saved()["coin"], 50);
  manager.Save();
  EXPECT_EQ(Saved()["coin"], 0);
  EXPECT_EQ(Saved()["exp"], 180);
}

TEST_F(WorldRecordTest, AShortChunkListIsFilledWithTheNewChunksPrices) {
  // Three gaps at once: two prices for four chunks, one hit point entry for two houses, and no
  // purchasedAnimal key.
  WriteRecord({{"chunkPrices", {4, 5}},
               {"craftTask",
                {{{"initialResource", 4}, {"currentStep", 0}}, {{"initialResource", 7}, {"currentStep", 0}}}},
               {"houseHp", {5}},
               {"coin", 0},
               {"level", 1},
               {"exp", 0}});
  SmallWorld run(4);
  // Stored entries keep their places and only the missing tail comes from the scene: 4 and 5 stay,
  // then chunks 2 and 3 bring 30 and 40.
  EXPECT_EQ(run.world.manager->GetWorldData().chunkPrices, (std::vector<int>{4, 5, 30, 40}));
  EXPECT_EQ(run.world.manager->GetWorldData().houseHp, (std::vector<int>{5, 5}));
  // The repair is in memory only; the file keeps its two prices until something saves.
  EXPECT_EQ(Saved()["chunkPrices"], OrderedJson({4, 5}));
  run.world.manager->Save();
  EXPECT_EQ(Saved()["chunkPrices"], OrderedJson({4, 5, 30, 40}));
  EXPECT_EQ(Saved()["purchasedAnimal"], OrderedJson::array());
}

TEST_F(WorldRecordTest, ALongChunkListIsKeptAtLoadAndRebuiltAtTheFirstSave) {
  // Each list has entries beyond the scene's three chunks and two areas. The surplus craft entry
  // names step 9, which no craft here has, so it must not be applied to one.
  WriteRecord({{"chunkPrices", {1, 2, 3, 4, 5}},
               {"craftTask",
                {{{"initialResource", 1}, {"currentStep", 1}},
                 {{"initialResource", 7}, {"currentStep", 0}},
                 {{"initialResource", 9}, {"currentStep", 9}}}},
               {"houseHp", {0, 5, 7}},
               {"coin", 0},
               {"level", 1},
               {"exp", 12}});
  SmallWorld run;
  EXPECT_EQ(run.world.manager->GetWorldData().chunkPrices.size(), 5u);
  run.world.manager->Save();
  OrderedJson saved = Saved();
  // The save takes its lists from the objects in the scene, so prices 4 and 5, the third craft
  // entry and the hit points 7 drop out.
  EXPECT_EQ(saved["chunkPrices"], OrderedJson({1, 2, 3}));
  EXPECT_EQ(saved["craftTask"].size(), 2u);
  EXPECT_EQ(saved["craftTask"][0]["currentStep"], 1);
  EXPECT_EQ(saved["houseHp"], OrderedJson({0, 5}));
  EXPECT_EQ(saved["exp"], 12);
}

// The price lands with the coin paid for it, not a second later.
TEST_F(WorldRecordTest, APaymentSavesItsPriceWithItsCoinAtOnce) {
  SmallWorld run;
  run.world.inventory->CropHarvestLargeCallback(CropType::Coin, 5);
  // With the first periodic save over and no frame run after the payment, only the payment itself
  // can have written the 9 read below.
  run.world.engine().RunSeconds(1.5);  // past the first periodic save
  auto* chunk = run.world.world->transform().GetChild(0)->gameObject().GetComponent<Chunk>();
  chunk->TryUnlock();
  EXPECT_EQ(Saved()["chunkPrices"][0], 9);
  // No save is left pending for the periodic call to pick up.
  EXPECT_FALSE(run.world.manager->GetShouldSave());
}

TEST_F(WorldRecordTest, ExperienceGainsSaveAtOnceAndTellTheirListeners) {
  SmallWorld run;
  std::vector<std::pair<int, bool>> heard;
  run.world.manager->OnAddExp.Add([&](int value, bool flag) { heard.emplace_back(value, flag); });
  run.world.manager->AddExp(7, false);
  run.world.manager->AddExp(10, true);
  // Both gains count, 7 + 10 = 17, whatever the flag; the flag is only handed on to the listeners.
  EXPECT_EQ(Saved()["exp"], 17);
  EXPECT_EQ(heard, (std::vector<std::pair<int, bool>>{{7, false}, {10, true}}));
}

// No frame runs between a change and the read, so AddCoins and UseCoins must write before they
// return.
TEST_F(WorldRecordTest, CoinCounterSavesOnEveryChange) {
  SmallWorld run;
  run.world.manager->AddCoins(5);
  EXPECT_EQ(Saved()["coin"], 5);
  run.world.manager->UseCoins(2);
  EXPECT_EQ(Saved()["coin"], 3);
  EXPECT_EQ(run.world.manager->GetCoins(), 3);
}

TEST_F(WorldRecordTest, ASecondManagerRemovesItselfAndItsSubscriptions) {
  SmallWorld run;
  // The event is static, so the test compares with a count taken after the first manager
  // subscribed instead of expecting a fixed number.
  size_t subscribed = Chunk::OnPriceChanged.count();
  auto& second = run.world.scene().CreateGameObject("SecondManager").AddComponent<WorldManager>();
  EXPECT_EQ(Chunk::OnPriceChanged.count(), subscribed + 1);
  // The second manager subscribes as soon as it is added, but its object and subscription are gone
  // only after a frame has run.
  run.world.engine().RunFrames(1);
  EXPECT_EQ(run.world.scene().Find("SecondManager"), nullptr);
  EXPECT_EQ(Chunk::OnPriceChanged.count(), subscribed);
  EXPECT_EQ(WorldManager::Instance.get(), run.world.manager);
  (void)second;
}

// The names are plain strings, so renaming a repeating call without changing them here makes this
// test fail.
TEST_F(WorldRecordTest, RepeatingCallsRunUnderTheirNames) {
  SmallWorld run;
  EXPECT_TRUE(run.world.manager->IsInvoking("TrySaveGame"));
  EXPECT_TRUE(run.world.manager->IsInvoking("ReleaseMemory"));
}

}  // namespace
