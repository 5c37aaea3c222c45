// World records that cannot be read: the old file is kept aside, a warning names it, and the game
// starts from the scene's values for whatever could not be read.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/log.h"
#include "world/mini_world.h"
#include "world/world_data_file.h"

namespace {

using engine::OrderedJson;

// The fixture doesn't build or start the world by itself: a test writes its damaged record first,
// then calls Build and lets the world begin, which is when the record is read.
class SaveRecoveryTest : public testing::Test {
 public:
  // Static and public, so that the test outside the fixture can cut a broken record out of it too.
  static std::string Valid() {
    return engine::JsonText::ToPretty(
        {{"chunkPrices", {3, 20}},
         {"craftTask",
          {{{"initialResource", 2}, {"currentStep", 1}}, {{"initialResource", 7}, {"currentStep", 0}}}},
         {"houseHp", {0, 5}},
         {"coin", 0},
         {"level", 2},
         {"exp", 130},
         {"purchasedAnimal", OrderedJson::array()}});
  }

 protected:
  // Two chunks and two areas, matching the lengths of the lists in Valid(). The numbers here are
  // the scene's own values, which a test expects wherever the record could not be used.
  void Build() {
    for (int price : {10, 20}) world.AddChunk(price);
    first = world.AddArea({0, 0, 0}, 1, 6, {{4, 10}, {6, 20}});
    second = world.AddArea({5, 0, 0}, 2, 8, {{7, 10}, {9, 20}});
  }
  std::vector<std::string> Aside() const { return folder.FilesStartingWith("worldData.txt.bad-"); }
  OrderedJson Saved() const { return OrderedJson::parse(folder.Read("worldData.txt")); }

  // The folder must come before the world, which reads from it and is destroyed first.
  TempDataFolder folder;
  MiniWorld world;
  MiniWorld::AreaParts first{}, second{};
};

// The cases cover text cut off, an empty file, an array where an object is needed, bytes that are
// no JSON, and a number too large for a double. Each has its own folder, because exactly one file
// kept aside is expected.
TEST(SaveRecoveryCasesTest, UnreadableRecordsAreKeptAsideAndTheGameStartsFresh) {
  std::string valid = SaveRecoveryTest::Valid();
  const std::string cases[] = {
      valid.substr(0, valid.size() / 2), "", "{\"chunkPrices\": [1, 2,", "[]", "\x01\x02garbage",
      "{\"chunkPrices\":[1e999]}"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    TempDataFolder caseFolder;
    caseFolder.Write("worldData.txt", text);
    engine::LogCapture log;
    MiniWorld run;
    run.AddChunk(10);
    run.AddArea({0, 0, 0}, 1, 6, {{4, 10}});
    run.Begin();
    EXPECT_EQ(run.manager->GetLevel(), 1);
    auto aside = caseFolder.FilesStartingWith("worldData.txt.bad-");
    ASSERT_EQ(aside.size(), 1u);
    // The copy must hold the old content unchanged, so that nothing of an unreadable record is
    // lost.
    EXPECT_EQ(caseFolder.Read(aside[0]), text);
    auto warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(caseFolder.File("worldData.txt")), std::string::npos);
    EXPECT_NE(warnings[0].find(aside[0]), std::string::npos);
    // A readable record with the scene's price of 10 and 6 hit points is already in place after
    // Begin, without a call to Save.
    OrderedJson fresh = OrderedJson::parse(caseFolder.Read("worldData.txt"));
    EXPECT_EQ(fresh["chunkPrices"], OrderedJson({10}));
    EXPECT_EQ(fresh["houseHp"], OrderedJson({6}));
  }
}

// Three values are spoiled: a text as hit points, a text as experience, and a craft entry without
// its step. Each falls back alone, so the second house keeps its 5 hit points and the level stays
// 2.
TEST_F(SaveRecoveryTest, ValuesOfTheWrongKindStartFromTheSceneAndTheRestIsKept) {
  OrderedJson record = OrderedJson::parse(Valid());
  record["houseHp"] = {"rubble", 5};
  record["exp"] = "lots";
  record["craftTask"][1] = {{"initialResource", 7}};
  folder.Write("worldData.txt", record.dump());
  engine::LogCapture log;
  Build();
  world.Begin();
  EXPECT_EQ(world.manager->GetLevel(), 2);
  EXPECT_EQ(world.manager->GetExp(), 0);
  EXPECT_EQ(first.house->GetCurrentHp(), 6);  // from the scene
  EXPECT_EQ(second.house->GetCurrentHp(), 5);
  EXPECT_EQ(world.world->transform().GetChild(0)->gameObject().GetComponent<Chunk>()->GetCurrentPrice(), 3);
  EXPECT_EQ(first.craft->GetCurrentStep(), 1);
  EXPECT_EQ(second.craft->GetCurrentResource(), 7);
  ASSERT_EQ(Aside().size(), 1u);
  EXPECT_EQ(folder.Read(Aside()[0]), record.dump());
  // One warning covers all the damaged values of a record, not one for each.
  ASSERT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_TRUE(log.Contains("houseHp[0]"));
  OrderedJson repaired = Saved();  // the repaired record replaces the old one at once
  EXPECT_EQ(repaired["houseHp"], OrderedJson({6, 5}));
  EXPECT_EQ(repaired["level"], 2);
  EXPECT_EQ(repaired["exp"], 0);
}

// A list that is too short is milder than a damaged value: the second task starts at its first
// step with 7, a warning gives both counts, and no file is kept aside. The next save writes both
// entries.
TEST_F(SaveRecoveryTest, AShortCraftListIsFilledFromTheSceneWithAWarning) {
  OrderedJson record = OrderedJson::parse(Valid());
  record["craftTask"] = {{{"initialResource", 2}, {"currentStep", 1}}};
  folder.Write("worldData.txt", record.dump());
  engine::LogCapture log;
  Build();
  world.Begin();
  EXPECT_EQ(first.craft->GetCurrentStep(), 1);
  EXPECT_EQ(second.craft->GetCurrentResource(), 7);
  EXPECT_EQ(second.craft->GetCurrentStep(), 0);
  EXPECT_TRUE(Aside().empty());
  EXPECT_TRUE(log.Contains("craft list holds 1 entries for 2 craft tasks"));
  world.manager->Save();
  EXPECT_EQ(Saved()["craftTask"].size(), 2u);
  EXPECT_EQ(Saved()["level"], 2);
}

// The task has two steps, so step 7 can't be resumed. It restarts at step 0 with that step's full
// amount of 4, and the 1 from the record is dropped. The level of 0 is raised to 1, and both
// faults share one file kept aside.
TEST_F(SaveRecoveryTest, ACraftStepBeyondTheTaskRestartsThatTask) {
  OrderedJson record = OrderedJson::parse(Valid());
  record["craftTask"][0] = {{"initialResource", 1}, {"currentStep", 7}};
  record["level"] = 0;
  folder.Write("worldData.txt", record.dump());
  engine::LogCapture log;
  Build();
  world.Begin();
  EXPECT_EQ(first.craft->GetCurrentStep(), 0);
  EXPECT_EQ(first.craft->GetCurrentResource(), 4);
  EXPECT_EQ(world.manager->GetLevel(), 1);
  EXPECT_EQ(Aside().size(), 1u);
  EXPECT_TRUE(log.Contains("step 7"));
  EXPECT_TRUE(log.Contains("level 0 is below 1"));
}

// The broken text is in the file aside and a readable record stands in its old place, so the
// replacement did not cost the player the old data.
TEST_F(SaveRecoveryTest, AnUnreadableFileIsReplacedOnlyAfterItWasKept) {
  folder.Write("worldData.txt", "{");
  Build();
  world.Begin();
  EXPECT_EQ(Aside().size(), 1u);
  EXPECT_EQ(Saved()["level"], 1);
}

TEST_F(SaveRecoveryTest, AFailedWriteIsTriedAgainByTheRepeatingSaveUntilItLands) {
  Build();
  world.Begin();
  // A folder where the file should be makes every write fail.
  std::filesystem::remove(folder.File("worldData.txt"));
  // The file has to be removed first, since a folder can't be created under a name that is taken.
  std::filesystem::create_directory(folder.File("worldData.txt"));
  engine::LogCapture log;
  world.manager->AddCoins(7);
  EXPECT_TRUE(world.manager->GetShouldSave());
  // Long enough for the once-a-second save to run and fail; the request to save must survive that
  // failure.
  world.engine().RunSeconds(1.2);
  EXPECT_TRUE(world.manager->GetShouldSave()) << "the repeating save failed too and asks again";

  std::filesystem::remove(folder.File("worldData.txt"));
  // Nothing asks for a save again here. The request left standing makes the next repeating save
  // write the 7 coins, and only then is it cleared.
  world.engine().RunSeconds(1.1);
  EXPECT_FALSE(world.manager->GetShouldSave());
  EXPECT_EQ(Saved()["coin"], 7);
}

}  // namespace
