/*
 * Answers lookups in the crop catalogue and registers the fields of CropData and DataManager. The
 * three getters share Find, a scan from the front, so an earlier entry hides later ones of the
 * same kind. Awake makes the manager reachable through the static instance.
 */
#include "resources/data_manager.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

engine::Ref<DataManager> DataManager::instance;

void DataManager::Awake() {
  // A second manager removes its own object and leaves the first in charge.
  if (instance && instance.get() != this) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  instance.Reset(this);
}

const CropData* DataManager::Find(CropType cropType) const {
  for (const auto& entry : cropDatas)
    if (entry && entry->cropType == cropType) return entry.get();
  return nullptr;
}

engine::Sprite DataManager::GetCropSpriteFromCropType(CropType cropType) const {
  const CropData* entry = Find(cropType);
  return entry ? entry->icon : engine::Sprite();
}

engine::GameObject* DataManager::GetCropGameObjectFromCropType(CropType cropType) const {
  const CropData* entry = Find(cropType);
  return entry ? entry->resources.get() : nullptr;
}

std::int32_t DataManager::GetCropPriceFromCropType(CropType cropType) const {
  const CropData* entry = Find(cropType);
  return entry ? entry->price : 0;
}

// The check on cropType ends at Hamburger, so a kind added after it needs that upper bound moved.
VILLAGE_COMPONENT(CropData, fields) {
  fields.Field("cropPrefab", &CropData::cropPrefab)
      .Field("resources", &CropData::resources)
      .Field("cropType", &CropData::cropType,
             engine::fieldchecks::EnumBetween(CropType::Coin, CropType::Hamburger))
      .Field("icon", &CropData::icon)
      .Field("price", &CropData::price);
}

VILLAGE_COMPONENT(DataManager, fields) {
  fields.Field("cropDatas", &DataManager::cropDatas);
}
