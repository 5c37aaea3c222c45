#pragma once
// The resource ledger: one entry per kind, in the order in which kinds were first credited since the
// last clear. Entries are shared (a snapshot of the list hands out the same entries); an entry whose
// amount falls to 0 stays in the list.
#include <cstdint>
#include <memory>
#include <vector>

#include "resources/inventory_item.h"

class Inventory {
 public:
  // Adds one unit of the kind, appending a new entry when the kind is not listed yet.
  void CropHarvestedCallback(CropType cropType);
  // Adds `amount` (any value, 0 and negative included), appending a new entry when needed.
  void CropHarvestedLargeCallback(CropType cropType, std::int32_t amount);
  // Removes one unit; a kind without an entry is left alone.
  void UseResources(CropType cropType);
  // Units of the first entry of the kind, or 0.
  std::int32_t GetResources(CropType cropType) const;
  // A new list holding the entries in order (the entries themselves are shared).
  std::vector<std::shared_ptr<InventoryItem>> GetInventoryItems() const { return items; }
  // One info log line per entry: "3とCabbage".
  void DebugInventory() const;
  void Clear() { items.clear(); }

  std::vector<std::shared_ptr<InventoryItem>> items;

 private:
  InventoryItem* Find(CropType cropType) const;
};
