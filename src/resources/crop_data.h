#pragma once
// One entry of the crop catalogue, a packaged data asset ("tables/crops/Cabbage.json": an object carrying
// this component): the growing crop's template, the resource object that is picked up, stacked and
// flown into price boards, the inventory icon and a sale price.
#include <cstdint>

#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "resources/crop_type.h"

class CropData : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cropPrefab;
  engine::Ref<engine::GameObject> resources;
  CropType cropType = CropType::Coin;
  engine::Sprite icon;
  std::int32_t price = 0;
};
