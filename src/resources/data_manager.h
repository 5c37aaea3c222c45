#pragma once
// The crop catalogue of the scene: answers the icon, the resource template and the price of a kind
// from the first catalogue entry of that kind.
#include <cstdint>
#include <vector>

#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "resources/crop_data.h"

class DataManager : public engine::Component {
 public:
  static engine::Ref<DataManager> instance;

  std::vector<engine::Ref<CropData>> cropDatas;

  void Awake() override;

  // The icon of the first entry of the kind, or no sprite.
  engine::Sprite GetCropSpriteFromCropType(CropType cropType) const;
  // The resource template (never the growing crop) of the first entry of the kind, or null.
  engine::GameObject* GetCropGameObjectFromCropType(CropType cropType) const;
  // The price of the first entry of the kind, or 0.
  std::int32_t GetCropPriceFromCropType(CropType cropType) const;

 private:
  const CropData* Find(CropType cropType) const;
};
