// The inventory file: its exact form, and what loading does with missing, empty and broken files.
#include "resources/inventory_file.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "support/temp_data_folder.h"

namespace {

class InventoryFileTest : public testing::Test {
 protected:
  // The folder must be declared before path, since members are initialised in declaration order
  // and path is built from it.
  TempDataFolder folder;
  std::string path = folder.File("inventoryData.txt");
};

TEST_F(InventoryFileTest, WritesItemsInListOrderWithKindsAsNumbers) {
  Inventory inventory;
  // Cabbage, stored as 2, is credited before Coin, stored as 0, so sorting by kind would change
  // the text. The zero amount is written like any other.
  inventory.CropHarvestedLargeCallback(CropType::Cabbage, 3);
  inventory.CropHarvestedLargeCallback(CropType::Coin, 0);
  EXPECT_EQ(InventoryFile::ToText(inventory),
            "{\n"
            "    \"items\": [\n"
            "        {\n"
            "            \"cropType\": 2,\n"
            "            \"amount\": 3\n"
            "        },\n"
            "        {\n"
            "            \"cropType\": 0,\n"
            "            \"amount\": 0\n"
            "        }\n"
            "    ]\n"
            "}");
}

TEST_F(InventoryFileTest, MissingFileIsCreatedEmpty) {
  // Loading has a side effect here: it writes the empty list to disk.
  Inventory loaded = InventoryFile::Load(path);
  EXPECT_TRUE(loaded.items.empty());
  EXPECT_EQ(folder.Read("inventoryData.txt"), "{\n    \"items\": []\n}");
}

TEST_F(InventoryFileTest, SavedInventoryLoadsBackInOrder) {
  Inventory inventory;
  inventory.CropHarvestedLargeCallback(CropType::Meat, 4);
  inventory.CropHarvestedLargeCallback(CropType::Carrot, 0);
  // The second entry has amount 0 to show that such entries survive the round trip and are not
  // dropped.
  ASSERT_TRUE(InventoryFile::Save(path, inventory));
  Inventory loaded = InventoryFile::Load(path);
  ASSERT_EQ(loaded.items.size(), 2u);
  EXPECT_EQ(loaded.items[0]->cropType, CropType::Meat);
  EXPECT_EQ(loaded.items[0]->amount, 4);
  EXPECT_EQ(loaded.items[1]->cropType, CropType::Carrot);
  EXPECT_EQ(loaded.items[1]->amount, 0);
}

TEST_F(InventoryFileTest, EmptyFileGivesAnEmptyInventoryAndStaysUntouched) {
  // A file of nothing but whitespace counts as empty, not as broken: no warning is logged, and
  // unlike a missing file it is not rewritten.
  folder.Write("inventoryData.txt", "  \n");
  engine::LogCapture log;
  EXPECT_TRUE(InventoryFile::Load(path).items.empty());
  EXPECT_EQ(folder.Read("inventoryData.txt"), "  \n");
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
}

// A broken file is kept aside, a warning names it, and a readable file takes its place.
TEST_F(InventoryFileTest, BrokenFilesAreKeptAsideAndReadablePartsSurvive) {
  struct Case {
    const char* text;
    // What should still be loaded from the text, in list order.
    std::vector<std::pair<CropType, int>> kept;
  };
  // Damage to the whole document loses everything, while damage to one entry loses only that
  // entry. Kinds outside 0 to 4 are dropped, and repeated kinds are added up, as in 5 + 2 = 7
  // coins. An amount too large for an int drops its entry, but one that fits is limited: -4
  // becomes 0 and 2147483647 becomes 1000000000.
  const Case cases[] = {
      {"{\"items\": [{\"cropType\": 2, \"amount\": 3}", {}},  // cut off mid-write
      {"not json at all", {}},
      {"[1, 2]", {}},
      {"{\"items\": 5}", {}},
      {"{\"items\": [{\"cropType\": 2, \"amount\": 3}, {\"cropType\": \"x\", \"amount\": 1}, "
       "{\"cropType\": 1, \"amount\": 2}]}",
       {{CropType::Cabbage, 3}, {CropType::Meat, 2}}},
      {"{\"items\": [{\"cropType\": 3, \"amount\": 99999999999}]}", {}},
      {"{\"items\": [{\"cropType\": 0, \"amount\": 5}, {\"cropType\": 9, \"amount\": 3}, "
       "{\"cropType\": 0, \"amount\": 2}]}",
       {{CropType::Coin, 7}}},
      {"{\"items\": [{\"cropType\": -1, \"amount\": 1}, {\"cropType\": 4, \"amount\": 1}]}",
       {{CropType::Hamburger, 1}}},
      {"{\"items\": [{\"cropType\": 0, \"amount\": 1e999}]}", {}},  // beyond double range
      {"{\"items\": [{\"cropType\": 0, \"amount\": -4}, {\"cropType\": 2, \"amount\": 2147483647}]}",
       {{CropType::Coin, 0}, {CropType::Cabbage, 1000000000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    folder.Write("inventoryData.txt", c.text);
    // Copies set aside by earlier cases are removed, so that exactly one can be expected below.
    for (const auto& old : folder.FilesStartingWith("inventoryData.txt.bad-"))
      std::filesystem::remove(folder.File(old));
    engine::LogCapture log;
    Inventory loaded = InventoryFile::Load(path);
    std::vector<std::pair<CropType, int>> entries;
    for (const auto& item : loaded.items) entries.emplace_back(item->cropType, item->amount);
    EXPECT_EQ(entries, c.kept);
    auto aside = folder.FilesStartingWith("inventoryData.txt.bad-");
    // The original text is kept byte for byte, so nothing a player had is lost by the repair.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.Read(aside[0]), c.text);
    auto warnings = log.Texts(engine::LogLevel::Warning);
    // There is one warning per file, however many entries were bad, and it names both the file and
    // the kept copy.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos);
    EXPECT_NE(warnings[0].find(aside[0]), std::string::npos);
    // The replacement on disk matches the inventory in memory, including amounts that were limited
    // or merged.
    EXPECT_EQ(folder.Read("inventoryData.txt"), InventoryFile::ToText(loaded));
  }
}

}  // namespace
