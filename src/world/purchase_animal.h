#pragma once
// An animal pen bought with the world manager's coin counter, one coin per payment, with a chunk's
// price board but without saving, experience or purchase events.
#include <cstdint>

#include "platform/core/multicast.h"
#include "platform/particles/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

class PurchaseAnimal : public engine::Component {
 public:
  static engine::Multicast<> OnUnlocked;
  static engine::Multicast<> OnPriceChanged;

  engine::Ref<engine::GameObject> unlockedElements;
  engine::Ref<engine::GameObject> lockedElements;
  engine::Ref<engine::TextLabel> priceText;
  engine::Ref<engine::ParticleSystem> smokeParticle;
  engine::Ref<engine::MeshRenderer> icon;
  std::int32_t initialPrice = 0;

  void Start() override;

  void TryUnlock();
  void Initialize(int loadedPrice);
  std::int32_t GetCurrentPrice() const { return currentPrice; }
  std::int32_t GetInitialPrice() const { return initialPrice; }
  bool IsUnlocked() const { return unlocked; }
  void SetData(const engine::Material&) {}

 private:
  void Unlock(bool triggerAction);
  void ShowPrice();

  std::int32_t currentPrice = 0;
  bool unlocked = false;
};
