// The inventory ledger: order of first credit, entries that stay at zero, snapshots and the debug listing.
#include "resources/inventory.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"

namespace {

// Flattens the entries to plain pairs. The items are reached through pointers, so comparing the
// lists directly would compare addresses instead of kinds and amounts.
std::vector<std::pair<CropType, int>> Entries(const Inventory& inventory) {
  std::vector<std::pair<CropType, int>> entries;
  for (const auto& item : inventory.items) entries.emplace_back(item->cropType, item->amount);
  return entries;
}

TEST(InventoryTest, KindsKeepTheOrderOfTheirFirstCredit) {
  Inventory inventory;
  inventory.CropHarvestedCallback(CropType::Cabbage);
  inventory.CropHarvestedCallback(CropType::Carrot);
  // The second Cabbage raises the existing entry to 2 and does not move it behind Carrot.
  inventory.CropHarvestedCallback(CropType::Cabbage);
  EXPECT_EQ(Entries(inventory),
            (std::vector<std::pair<CropType, int>>{{CropType::Cabbage, 2}, {CropType::Carrot, 1}}));
}

TEST(InventoryTest, LargeCreditsAcceptAnyAmountAndAppendNewKinds) {
  Inventory inventory;
  // A credit of zero is enough to create an entry, which fixes the kind's place in the list.
  inventory.CropHarvestedLargeCallback(CropType::Meat, 0);
  inventory.CropHarvestedLargeCallback(CropType::Coin, 5);
  // A negative credit takes away: 5 - 2 = 3.
  inventory.CropHarvestedLargeCallback(CropType::Coin, -2);
  EXPECT_EQ(Entries(inventory),
            (std::vector<std::pair<CropType, int>>{{CropType::Meat, 0}, {CropType::Coin, 3}}));
}

TEST(InventoryTest, PayingTheLastUnitLeavesTheEntryAtZero) {
  Inventory inventory;
  inventory.CropHarvestedCallback(CropType::Carrot);
  // 1 - 1 = 0. The entry is kept, so the kind holds its place in the list and its later credits do
  // not move it to the end.
  inventory.UseResources(CropType::Carrot);
  EXPECT_EQ(inventory.GetResources(CropType::Carrot), 0);
  ASSERT_EQ(inventory.items.size(), 1u);
  EXPECT_EQ(inventory.items[0]->amount, 0);
}

TEST(InventoryTest, AbsentKindsReadZeroAndCannotBePaid) {
  Inventory inventory;
  inventory.CropHarvestedCallback(CropType::Coin);
  // Paying with a kind that was never credited changes nothing: no entry appears and no amount
  // goes below zero.
  inventory.UseResources(CropType::Hamburger);
  EXPECT_EQ(inventory.GetResources(CropType::Hamburger), 0);
  EXPECT_EQ(Entries(inventory), (std::vector<std::pair<CropType, int>>{{CropType::Coin, 1}}));
}

TEST(InventoryTest, ItemListIsASnapshotOfSharedEntries) {
  Inventory inventory;
  inventory.CropHarvestedCallback(CropType::Cabbage);
  // The list is copied but the entries are not. Carrot, added afterwards, is missing from the
  // snapshot, while the later Cabbage credit shows through as 1 + 1 = 2.
  auto snapshot = inventory.GetInventoryItems();
  inventory.CropHarvestedCallback(CropType::Carrot);
  inventory.CropHarvestedCallback(CropType::Cabbage);
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot[0]->amount, 2);  // the entry itself is shared
}

TEST(InventoryTest, ClearStartsANewListAtTheNextCredit) {
  Inventory inventory;
  inventory.CropHarvestedCallback(CropType::Cabbage);
  inventory.CropHarvestedCallback(CropType::Carrot);
  inventory.Clear();
  EXPECT_TRUE(inventory.items.empty());
  // Carrot starts again at 1 instead of continuing to 2, and is now first because the old order
  // went with the entries.
  inventory.CropHarvestedCallback(CropType::Carrot);
  EXPECT_EQ(Entries(inventory), (std::vector<std::pair<CropType, int>>{{CropType::Carrot, 1}}));
}

TEST(InventoryTest, DebugListingWritesAmountThenKindPerEntry) {
  Inventory inventory;
  inventory.CropHarvestedLargeCallback(CropType::Cabbage, 3);
  // Entries at zero are listed too, each as one Info message.
  inventory.CropHarvestedLargeCallback(CropType::Hamburger, 0);
  engine::LogCapture log;
  inventory.DebugInventory();
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"3とCabbage", "0とHamburger"}));
}

TEST(CropTypeTest, NamesAndStoredValuesAreFixed) {
  // The inventory file stores kinds as these numbers, so renumbering them would turn saved items
  // into other kinds. The names also have to match the catalogue's file names.
  const std::tuple<CropType, int, const char*> table[] = {{CropType::Coin, 0, "Coin"},
                                                          {CropType::Meat, 1, "Meat"},
                                                          {CropType::Cabbage, 2, "Cabbage"},
                                                          {CropType::Carrot, 3, "Carrot"},
                                                          {CropType::Hamburger, 4, "Hamburger"}};
  for (const auto& [kind, value, name] : table) {
    EXPECT_EQ(static_cast<int>(kind), value);
    EXPECT_EQ(CropTypeName(kind), name);
  }
  // A value outside the known kinds is named by its number, so it can still be printed.
  EXPECT_EQ(CropTypeName(static_cast<CropType>(9)), "9");
}

}  // namespace
