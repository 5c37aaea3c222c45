/*
 * Draws the inventory as child containers under one parent, matched to entries by position.
 * Configure only appends, UpdateDisplay reuses children and adds the ones lacking, and Uhoge
 * empties the parent before it appends. All three end in Show, which writes icon and amount and
 * sets visibility. Because matching goes by index, Configure needs an empty parent, and other
 * children under it would take an entry's place.
 */
#include "resources/inventory_display.h"

#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "resources/data_manager.h"

UICropContainer* InventoryDisplay::NewContainer() {
  if (!uiCropContainerprefab || !cropContainersParent) return nullptr;
  engine::GameObject& copy =
      gameObject().scene().Instantiate(uiCropContainerprefab->gameObject(), cropContainersParent.get());
  return copy.GetComponent<UICropContainer>();
}

void InventoryDisplay::Show(UICropContainer& container, const InventoryItem& item) const {
  engine::Sprite icon = DataManager::instance
                            ? DataManager::instance->GetCropSpriteFromCropType(item.cropType)
                            : engine::Sprite();
  container.ConFigure(icon, item.amount);
  const bool shown = !(hidesCoins && item.cropType == CropType::Coin);
  // Written only on a difference. This also brings back a container that UpdateDisplay hid while
  // the list was shorter.
  if (container.gameObject().activeSelf() != shown) container.gameObject().SetActive(shown);
}

void InventoryDisplay::Configure(const Inventory& inventory) {
  for (const auto& item : inventory.GetInventoryItems())
    if (UICropContainer* container = NewContainer()) Show(*container, *item);
}

void InventoryDisplay::UpdateDisplay(const Inventory& inventory) {
  if (!cropContainersParent) return;
  auto items = inventory.GetInventoryItems();
  for (size_t i = 0; i < items.size(); ++i) {
    UICropContainer* container = nullptr;
    // childCount is read afresh on each pass because NewContainer adds a child: with 2 children
    // and 3 entries, entries 0 and 1 reuse children and entry 2 gets a new one.
    if (static_cast<int>(i) < cropContainersParent->childCount()) {
      engine::GameObject& child = cropContainersParent->GetChild(static_cast<int>(i))->gameObject();
      container = child.GetComponent<UICropContainer>();
    } else {
      container = NewContainer();
    }
    if (container) Show(*container, *items[i]);
  }
  for (int i = static_cast<int>(items.size()); i < cropContainersParent->childCount(); ++i)
    cropContainersParent->GetChild(i)->gameObject().SetActive(false);
}

void InventoryDisplay::Uhoge(const Inventory& inventory) {
  if (cropContainersParent) {
    while (cropContainersParent->childCount() > 0) {
      engine::GameObject& child = cropContainersParent->GetChild(0)->gameObject();
      // Detaching lowers childCount, which is what ends this loop, and it keeps old containers
      // from standing ahead of the new ones.
      child.transform().SetParent(nullptr);
      gameObject().scene().Destroy(child);
    }
  }
  Configure(inventory);
}

VILLAGE_COMPONENT(InventoryDisplay, fields) {
  fields.Field("cropContainersParent", &InventoryDisplay::cropContainersParent)
      .Field("uiCropContainerprefab", &InventoryDisplay::uiCropContainerprefab)
      .Field("hidesCoins", &InventoryDisplay::hidesCoins);
}
