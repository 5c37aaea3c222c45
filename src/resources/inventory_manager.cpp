/*
 * Owns the live inventory and keeps the display and the file in step with it. Start loads the
 * file, fills the display and only then subscribes to harvests, so no harvest is counted into a
 * list that the load would replace. Each method that changes the ledger ends in RefreshAndSave,
 * which updates the display and then submits the save. A save that reports failure sets unsaved_,
 * and Update repeats it until one succeeds.
 */
#include "resources/inventory_manager.h"

#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/storage/data_folder.h"
#include "resources/crop_tile.h"
#include "resources/inventory_display.h"
#include "resources/inventory_file.h"

engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::Awake() {
  // The first manager stays; a later one removes its whole object, not just this component.
  if (Instance && Instance.get() != this) {
    gameObject().scene().Destroy(gameObject());
    return;
  }
  Instance.Reset(this);
}

void InventoryManager::Start() {
  dataPath = engine::DataFolder::Path() + "/inventoryData.txt";
  inventory = InventoryFile::Load(dataPath);
  if (inventoryDisplay) inventoryDisplay->Configure(inventory);
  cropHarvested_ =
      CropTile::OnCropHarvested.Subscribe([this](CropType cropType) { CropHarvestCallback(cropType); });
}

// Every change is saved at once; a pause or a stop saves only when there is something the file lacks,
// so a file is left as it is (an empty one too) until its content changes.
void InventoryManager::OnApplicationPause(bool paused) {
  // dataPath is empty until Start has run, which rules out saving before the load. changed_ is not
  // cleared here, so once something has changed, each pause saves again.
  if (paused && !dataPath.empty() && (changed_ || unsaved_))
    unsaved_ = !InventoryFile::Save(dataPath, inventory);
}

void InventoryManager::OnApplicationQuit() {
  if (!dataPath.empty() && (changed_ || unsaved_)) unsaved_ = !InventoryFile::Save(dataPath, inventory);
}

void InventoryManager::RefreshAndSave() {
  changed_ = true;
  if (inventoryDisplay) inventoryDisplay->UpdateDisplay(inventory);
  unsaved_ = !InventoryFile::Save(dataPath, inventory);
  // Restarts the retry clock, so Update waits the full interval after this attempt.
  sinceFailedSave_ = 0.0f;
}

void InventoryManager::Update() {
  if (!unsaved_) return;
  // Unscaled time keeps the retries coming while game time is slowed or stopped.
  sinceFailedSave_ += engine::Time::unscaledDeltaTime();
  if (sinceFailedSave_ < kSaveRetrySeconds) return;
  sinceFailedSave_ = 0.0f;
  unsaved_ = !InventoryFile::Save(dataPath, inventory);
}

void InventoryManager::CropHarvestCallback(CropType cropType) {
  inventory.CropHarvestedCallback(cropType);
  RefreshAndSave();
}

void InventoryManager::CropHarvestLargeCallback(CropType cropType, int amount) {
  inventory.CropHarvestedLargeCallback(cropType, amount);
  RefreshAndSave();
}

void InventoryManager::UseResources(CropType cropType) {
  inventory.UseResources(cropType);
  RefreshAndSave();
}

void InventoryManager::ClearInventory() {
  inventory.Clear();
  RefreshAndSave();
}

VILLAGE_COMPONENT(InventoryManager, fields) {
  fields.Field("inventoryDisplay", &InventoryManager::inventoryDisplay)
      .Field("debugState", &InventoryManager::debugState,
             engine::fieldchecks::EnumBetween(CropType::Coin, CropType::Hamburger));
}
