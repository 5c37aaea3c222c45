// Reading the world record's text key by key.
#include "world/world_data_file.h"

#include <gtest/gtest.h>

namespace {

// The values cover what a round trip could lose: a negative price (-2) has to come back without
// being clamped to 0, and the two lists of different lengths must keep their order. The
// comparisons are by value against the record that was written.
TEST(WorldDataFileTest, ARecordReadsBackAsWritten) {
  WorldData data;
  data.chunkPrices = {0, -2, 7};
  data.craftTask = {{3, 1}, {0, 2}};
  data.houseHp = {4};
  data.coin = 9;
  data.level = 3;
  data.exp = 250;
  data.purchasedAnimal = {{CropType::Meat, 2}};
  WorldDataFile::ReadResult result = WorldDataFile::Read(WorldDataFile::ToText(data));
  ASSERT_TRUE(result.parsed);
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(result.data.chunkPrices, data.chunkPrices);
  EXPECT_EQ(result.data.craftTask, data.craftTask);
  EXPECT_EQ(result.data.houseHp, data.houseHp);
  EXPECT_EQ(result.data.level, 3);
  EXPECT_EQ(result.data.exp, 250);
  EXPECT_EQ(result.data.purchasedAnimal, data.purchasedAnimal);
}

// The text has its keys in another order than a saved record and no "purchasedAnimal". Since
// problems stays empty, leaving that key out counts as valid input, which lets records without it
// load.
TEST(WorldDataFileTest, KeysAreMatchedByNameInAnyOrderAndPurchasedAnimalMayBeAbsent) {
  auto result = WorldDataFile::Read(
      R"({"exp": 5, "level": 2, "houseHp": [1], "craftTask": [], "chunkPrices": [8], "coin": 1})");
  ASSERT_TRUE(result.parsed);
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(result.data.chunkPrices, std::vector<int>{8});
  EXPECT_EQ(result.data.exp, 5);
}

// Each text carries one fault, and the count of exactly 1 shows that a bad element neither hides
// other keys nor causes follow-up reports. The texts also leave out "coin", so its absence is not
// a problem either. 3000000000 is a whole number but lies above 2147483647, the largest 32-bit
// int, and 1.5 is a number but no integer.
TEST(WorldDataFileTest, EachBrokenPartIsReportedOnItsOwn) {
  const std::pair<const char*, const char*> table[] = {
      {R"({"craftTask": [], "houseHp": [], "level": 1, "exp": 0})", "\"chunkPrices\" is missing"},
      {R"({"chunkPrices": {}, "craftTask": [], "houseHp": [], "level": 1, "exp": 0})",
       "\"chunkPrices\" is not a list"},
      {R"({"chunkPrices": [1, "x"], "craftTask": [], "houseHp": [], "level": 1, "exp": 0})",
       "chunkPrices[1]"},
      {R"({"chunkPrices": [], "craftTask": [{"currentStep": 1}], "houseHp": [], "level": 1, "exp": 0})",
       "craftTask[0]"},
      {R"({"chunkPrices": [], "craftTask": [], "houseHp": [3000000000], "level": 1, "exp": 0})",
       "houseHp[0]"},
      {R"({"chunkPrices": [], "craftTask": [], "houseHp": [], "level": 1.5, "exp": 0})",
       "\"level\" is not an integer"},
      {R"({"chunkPrices": [], "craftTask": [], "houseHp": [], "level": 1})", "\"exp\" is missing"},
      {R"({"chunkPrices": [], "craftTask": [], "houseHp": [], "level": 1, "exp": 0, "purchasedAnimal": [7]})",
       "purchasedAnimal[0]"},
  };
  for (const auto& [text, problem] : table) {
    SCOPED_TRACE(text);
    auto result = WorldDataFile::Read(text);
    // parsed only tells whether the text is a JSON object, so it stays true when the contents are
    // broken.
    ASSERT_TRUE(result.parsed);
    // This has to be an ASSERT, because the next line indexes problems[0].
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find(problem), std::string::npos) << result.problems[0];
  }
}

// The validity lists run parallel to the data lists. A bad element keeps its slot, so [4, null, 6]
// still gives three prices and 6 stays at index 2. Dropping it would shift later values onto the
// wrong chunk.
TEST(WorldDataFileTest, InvalidElementsAreMarkedInPlace) {
  auto result = WorldDataFile::Read(
      R"({"chunkPrices": [4, null, 6], "craftTask": [{"initialResource": 1, "currentStep": 0}, 3],
          "houseHp": [true], "level": 2, "exp": 1})");
  EXPECT_EQ(result.chunkPriceValid, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(result.craftTaskValid, (std::vector<bool>{true, false}));
  EXPECT_EQ(result.houseHpValid, (std::vector<bool>{false}));
  EXPECT_EQ(result.data.chunkPrices.size(), 3u);
}

// The first two texts are not complete JSON, while "[1, 2]" and "42" are valid JSON of another
// kind. All four end in parsed being false and not in an exception.
TEST(WorldDataFileTest, TextThatIsNoObjectIsNotParsed) {
  for (const char* text : {"", "{", "[1, 2]", "42"}) EXPECT_FALSE(WorldDataFile::Read(text).parsed) << text;
}

}  // namespace
