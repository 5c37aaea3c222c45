/*
 * Keeps the amount held of each kind in a list searched from the front. A single harvested unit
 * takes the same path as a large credit, which adds to the kind's entry or appends one.
 */
#include "resources/inventory.h"

#include <string>

#include "platform/core/saturating.h"
#include "platform/log/log.h"

InventoryItem* Inventory::Find(CropType cropType) const {
  for (const auto& item : items)
    if (item->cropType == cropType) return item.get();
  return nullptr;
}

void Inventory::CropHarvestedCallback(CropType cropType) {
  CropHarvestedLargeCallback(cropType, 1);
}

void Inventory::CropHarvestedLargeCallback(CropType cropType, std::int32_t amount) {
  if (InventoryItem* item = Find(cropType)) {
    // The sum stops at the integer limit instead of overflowing: 2147483645 plus 5 gives
    // 2147483647.
    item->amount = engine::SaturatingAdd(item->amount, amount);
    return;
  }
  items.push_back(std::make_shared<InventoryItem>(cropType, amount));
}

void Inventory::UseResources(CropType cropType) {
  if (InventoryItem* item = Find(cropType)) item->amount = engine::SaturatingSubtract(item->amount, 1);
}

std::int32_t Inventory::GetResources(CropType cropType) const {
  const InventoryItem* item = Find(cropType);
  return item ? item->amount : 0;
}

void Inventory::DebugInventory() const {
  for (const auto& item : items)
    engine::Log::Info(std::to_string(item->amount) + "と" + CropTypeName(item->cropType));
}
