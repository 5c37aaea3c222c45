#pragma once
// The on-screen inventory: one container (icon and amount) per inventory entry, in inventory order,
// as children of one parent. Containers are reused and hidden, never destroyed by an update. With
// `hidesCoins` the coin entry's container stays hidden (a coin counter elsewhere shows them).
#include "platform/scene/game_object.h"
#include "resources/inventory.h"
#include "resources/ui_crop_container.h"

class InventoryDisplay : public engine::Component {
 public:
  engine::Ref<engine::Transform> cropContainersParent;
  engine::Ref<UICropContainer> uiCropContainerprefab;
  bool hidesCoins = false;

  // One new container per entry.
  void Configure(const Inventory& inventory);
  // Container i shows entry i (made when missing); containers past the last entry are hidden.
  void UpdateDisplay(const Inventory& inventory);
  // Throws every container away and builds them again.
  void Uhoge(const Inventory& inventory);

 private:
  UICropContainer* NewContainer();
  void Show(UICropContainer& container, const InventoryItem& item) const;
};
