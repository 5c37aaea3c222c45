/*
 * Takes a pen from its authored price to unlocked, one coin at a time. Start restores a saved
 * price through Initialize, while TryUnlock makes and stores each payment. Both end in Unlock at a
 * price of 0, but only a payment raises the events and sends the purchase.
 */
#include "world/purchase_animal.h"

#include <algorithm>
#include <string>

#include "platform/scene/registry.h"
#include "platform/storage/file_saver.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tweens.h"
#include "resources/inventory_manager.h"

engine::Multicast<> PurchaseAnimal::OnUnlocked;
engine::Multicast<> PurchaseAnimal::OnPriceChanged;

// The object path is part of the key: a pen that is renamed or moved in the hierarchy no longer
// finds its saved price and starts at initialPrice.
std::string PurchaseAnimal::SaveKey() const {
  return "PurchaseAnimal." + gameObject().path() + ".price";
}

void PurchaseAnimal::ShowPrice() {
  if (priceText) priceText->SetText(std::to_string(currentPrice));
}

void PurchaseAnimal::Start() {
  currentPrice = initialPrice;
  ShowPrice();
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  // The smaller price wins, so lowering the authored price also helps existing saves: with 30
  // authored, a saved 45 becomes 30 and a saved 12 stays 12.
  if (store.HasKey(SaveKey())) Initialize(std::min(store.GetInt(SaveKey()), initialPrice));
}

void PurchaseAnimal::Initialize(int loadedPrice) {
  currentPrice = loadedPrice;
  ShowPrice();
  if (currentPrice <= 0) Unlock(false);
}

bool PurchaseAnimal::TryUseResources() const {
  // A missing inventory counts as having no coins, which is why TryUnlock can use the instance
  // unchecked after this test.
  return !InventoryManager::Instance || InventoryManager::Instance->GetResourcesAmount(CropType::Coin) <= 0;
}

void PurchaseAnimal::TryUnlock() {
  if (unlocked || TryUseResources()) return;
  engine::SaveUnit payment;  // the pen's price and its coin land together
  currentPrice -= 1;
  InventoryManager::Instance->UseResources(CropType::Coin);
  engine::KeyValueStore::Default().SetInt(SaveKey(), currentPrice);
  // On the last coin this is raised at price 0 while IsUnlocked is still false; OnUnlocked follows
  // from Unlock.
  OnPriceChanged.Invoke();
  ShowPrice();
  if (currentPrice <= 0) {
    Unlock(true);
    if (adjustWrapper) adjustWrapper->SendPurchases(currentAdjustEvent);
  }
}

void PurchaseAnimal::Unlock(bool triggerAction) {
  if (unlockedElements) {
    unlockedElements->SetActive(true);
    // Scale 0 is set before the tween starts, so the elements grow from nothing to full size in
    // 0.3 seconds.
    unlockedElements->transform().SetLocalScale(engine::Vector3(0));
  }
  if (smokeParticle) smokeParticle->Play();
  if (unlockedElements)
    engine::Tweens::Scale(unlockedElements->transform(), engine::Vector3(1), 0.3f)
        .SetEase(engine::Ease::Linear);
  if (lockedElements) lockedElements->SetActive(false);
  // Set before the event, so that a listener asking IsUnlocked gets true.
  unlocked = true;
  if (triggerAction) OnUnlocked.Invoke();
}

VILLAGE_COMPONENT(PurchaseAnimal, fields) {
  fields.Field("unlockedElements", &PurchaseAnimal::unlockedElements)
      .Field("lockedElements", &PurchaseAnimal::lockedElements)
      .Field("priceText", &PurchaseAnimal::priceText)
      .Field("smokeParticle", &PurchaseAnimal::smokeParticle)
      .Field("icon", &PurchaseAnimal::icon)
      .Field("model", &PurchaseAnimal::model)
      .Field("initialPrice", &PurchaseAnimal::initialPrice)
      .Field("adjustWrapper", &PurchaseAnimal::adjustWrapper)
      .Field("currentAdjustEvent", &PurchaseAnimal::currentAdjustEvent);
}
