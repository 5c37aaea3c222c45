#pragma once
// The world record: remaining chunk prices, craft progress, house hit points, the coin counter at the
// last save, level and experience. Lists are indexed by the scene's order (chunks and houses by child
// position, craft entries by the order of the areas that have a craft task).
#include <cstdint>
#include <vector>

#include "resources/crop_type.h"
#include "world/craft_data.h"

// One element of purchasedAnimal: a resource kind and a count. Nothing produces these yet.
struct PurchasedAnimalEntry {
  CropType cropType = CropType::Coin;
  std::int32_t count = 0;
  bool operator==(const PurchasedAnimalEntry&) const = default;
};

class WorldData {
 public:
  std::vector<std::int32_t> chunkPrices;
  std::vector<CraftTaskCraftData> craftTask;
  std::vector<std::int32_t> houseHp;
  std::int32_t coin = 0;
  std::int32_t level = 0;
  std::int32_t exp = 0;
  std::vector<PurchasedAnimalEntry> purchasedAnimal;
};
