#include "world/purchase_animal.h"

#include <string>

#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "world/world_manager.h"

engine::Multicast<> PurchaseAnimal::OnUnlocked;
engine::Multicast<> PurchaseAnimal::OnPriceChanged;

void PurchaseAnimal::ShowPrice() {
  if (priceText) priceText->SetText(std::to_string(currentPrice));
}

void PurchaseAnimal::Start() {
  currentPrice = initialPrice;
  ShowPrice();
}

void PurchaseAnimal::Initialize(int loadedPrice) {
  currentPrice = loadedPrice;
  ShowPrice();
  if (currentPrice <= 0) Unlock(false);
}

void PurchaseAnimal::TryUnlock() {
  WorldManager* manager = WorldManager::Instance.get();
  if (!manager || manager->GetCoins() <= 0) return;
  currentPrice -= 1;
  manager->UseCoins(1);
  OnPriceChanged.Invoke();
  ShowPrice();
  if (currentPrice <= 0) Unlock(true);
}

void PurchaseAnimal::Unlock(bool triggerAction) {
  if (unlockedElements) {
    unlockedElements->SetActive(true);
    unlockedElements->transform().SetLocalScale(engine::Vector3(0));
  }
  if (smokeParticle) smokeParticle->Play();
  if (unlockedElements)
    engine::Tweens::Scale(unlockedElements->transform(), engine::Vector3(1), 0.3f)
        .SetEase(engine::Ease::Linear);
  if (lockedElements) lockedElements->SetActive(false);
  unlocked = true;
  if (triggerAction) OnUnlocked.Invoke();
}

VILLAGE_COMPONENT(PurchaseAnimal, fields) {
  fields.Field("unlockedElements", &PurchaseAnimal::unlockedElements)
      .Field("lockedElements", &PurchaseAnimal::lockedElements)
      .Field("priceText", &PurchaseAnimal::priceText)
      .Field("smokeParticle", &PurchaseAnimal::smokeParticle)
      .Field("icon", &PurchaseAnimal::icon)
      .Field("initialPrice", &PurchaseAnimal::initialPrice);
}
