#pragma once
// Owns the scene's inventory. Every change refreshes the inventory display and rewrites the whole
// inventory file at once, so the file always matches the last change.
#include <cstdint>
#include <string>

#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"
#include "resources/inventory.h"

class InventoryDisplay;

class InventoryManager : public engine::Component {
 public:
  static engine::Ref<InventoryManager> Instance;

  // Authored
  engine::Ref<InventoryDisplay> inventoryDisplay;
  CropType debugState = CropType::Coin;  // the kind the debug button credits

  void Awake() override;
  void Start() override;
  // Going to the background and the end of the run hand the inventory to the saver again (the saver
  // keeps a text that has not landed yet, so nothing newer is lost).
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  // Writes the file again, once a second, while the last write failed.
  void Update() override;

  static constexpr float kSaveRetrySeconds = 1.0f;

  void CropHarvestCallback(CropType cropType);
  void CropHarvestCallbackhoge(CropType cropType) { CropHarvestCallback(cropType); }
  void CropHarvestLargeCallback(CropType cropType, int amount);
  void UseResources(CropType cropType);
  std::int32_t GetResourcesAmount(CropType cropType) const { return inventory.GetResources(cropType); }
  void ClearInventory();
  void GetItem() { CropHarvestCallback(debugState); }
  Inventory& GetInventory() { return inventory; }
  const std::string& GetDataPath() const { return dataPath; }

 private:
  void RefreshAndSave();

  Inventory inventory;
  std::string dataPath;
  engine::Subscription cropHarvested_;
  bool unsaved_ = false;
  bool changed_ = false;  // something changed since the inventory was loaded
  float sinceFailedSave_ = 0.0f;
};
