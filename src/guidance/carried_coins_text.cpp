/*
 * Polls the inventory each frame but writes the label only when the coin count differs from the
 * one last written.
 */
#include "guidance/carried_coins_text.h"

#include <string>

#include "platform/scene/registry.h"
#include "resources/inventory_manager.h"

VILLAGE_COMPONENT(CarriedCoinsText, fields) {
  fields.Field("text", &CarriedCoinsText::text);
}

void CarriedCoinsText::Update() {
  InventoryManager* inventory = InventoryManager::Instance.get();
  engine::UIText* shown = text.get();
  if (!inventory || !shown) return;
  const int coins = inventory->GetResourcesAmount(CropType::Coin);
  // The initial -1 lets a first count of 0 through.
  if (coins == shown_) return;
  shown_ = coins;
  shown->SetText(std::to_string(coins));
}
