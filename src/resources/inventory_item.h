#pragma once
// One entry of the inventory: a resource kind and the units owned.
#include <cstdint>

#include "resources/crop_type.h"

class InventoryItem {
 public:
  InventoryItem(CropType cropType, std::int32_t amount) : cropType(cropType), amount(amount) {}

  CropType cropType;
  std::int32_t amount;
};
