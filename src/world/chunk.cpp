/*
 * Takes payment for a locked chunk one unit at a time and swaps in its content when the price
 * reaches 0. Initialize sets the remaining price and must run before payments; a price of 0 or
 * less opens the chunk at once, without event or experience. TryUnlock makes one payment and, on
 * the last, opens the chunk and then grants the rewards.
 */
#include "world/chunk.h"

#include <string>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/storage/file_saver.h"
#include "platform/tween/tweens.h"
#include "resources/data_manager.h"
#include "resources/inventory_manager.h"
#include "world/world_manager.h"

engine::Multicast<> Chunk::OnUnlocked;
engine::Multicast<> Chunk::OnPriceChanged;

void Chunk::ShowPrice() {
  if (priceText) priceText->SetText(std::to_string(currentPrice));
}

void Chunk::Initialize(int loadedPrice) {
  currentPrice = loadedPrice;
  ShowPrice();
  resources.Reset(DataManager::instance ? DataManager::instance->GetCropGameObjectFromCropType(cropType)
                                        : nullptr);
  if (currentPrice <= 0) Unlock(false);
}

// True means that payment is impossible: no inventory exists or it holds none of this kind.
// TryUnlock stops on true, so it can use the inventory instance without another check.
bool Chunk::TryUseResources() const {
  return !InventoryManager::Instance || InventoryManager::Instance->GetResourcesAmount(cropType) <= 0;
}

void Chunk::TryUnlock() {
  if (TryUseResources()) return;
  // It stays in scope until the method returns, so the steps of a final payment fall within it
  // too.
  engine::SaveUnit payment;  // the price and the unit paid land together
  currentPrice -= 1;
  InventoryManager::Instance->UseResources(cropType);
  // Listeners already read the lowered price. On the last payment they get this event at price 0
  // while IsUnlocked is still false; OnUnlocked follows.
  OnPriceChanged.Invoke();
  ShowPrice();
  if (currentPrice > 0) return;
  Unlock(true);
  if (WorldManager::Instance) WorldManager::Instance->AddExp(exp, false);
  if (adjustWrapper) adjustWrapper->SendPurchases(currentAdjustEvent);
}

void Chunk::Unlock(bool triggerAction) {
  if (unlockedElements) {
    unlockedElements->SetActive(true);
    engine::Transform& grown = unlockedElements->transform();
    // Starts from nothing so that the content grows to full size in 0.3 seconds, also when a paid
    // chunk is loaded.
    grown.SetLocalScale(engine::Vector3(0));
    if (smokeParticle) smokeParticle->Play();
    engine::Tweens::Scale(grown, engine::Vector3(1), 0.3f).SetEase(engine::Ease::Linear);
  } else if (smokeParticle) {
    smokeParticle->Play();
  }
  if (lockedElements) lockedElements->SetActive(false);
  // Set before the event, so listeners find the chunk unlocked.
  unlocked = true;
  if (triggerAction) OnUnlocked.Invoke();
}

// Switches the whole object, price board included: with a capLevel of 3 it is hidden at level 2
// and shown from level 3.
void Chunk::DisplayModel(int currentLevel) {
  gameObject().SetActive(currentLevel >= capLevel);
}

void Chunk::DisplayElements() {
  if (lockedElements) lockedElements->SetActive(true);
}

VILLAGE_COMPONENT(Chunk, fields) {
  fields.Field("Model", &Chunk::Model)
      .Field("unlockedElements", &Chunk::unlockedElements)
      .Field("lockedElements", &Chunk::lockedElements)
      .Field("priceText", &Chunk::priceText)
      .Field("smokeParticle", &Chunk::smokeParticle)
      .Field("exp", &Chunk::exp)
      .Field("initialPrice", &Chunk::initialPrice)
      .Field("cropType", &Chunk::cropType,
             engine::fieldchecks::EnumBetween(CropType::Coin, CropType::Hamburger))
      .Field("capLevel", &Chunk::capLevel)
      .Field("adjustWrapper", &Chunk::adjustWrapper)
      .Field("currentAdjustEvent", &Chunk::currentAdjustEvent);
}

VILLAGE_COMPONENT(CashManager, fields) {}
