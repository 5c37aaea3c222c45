#pragma once
// An animal pen bought with carried coins, one coin per payment, through a "ChunkTrigger" trigger as a
// land chunk is, with a chunk's price board but without experience. Bought, it reports its purchase
// milestone (`currentAdjustEvent`) through the attribution wrapper, as a chunk does. The remaining
// price is kept in the key-value store under "PurchaseAnimal.<object path>.price" (written at every
// payment), so a bought or half-paid pen stays so across restarts; the world file is not involved.
#include <cstdint>
#include <string>

#include "analytics/adjust_events.h"
#include "analytics/adjust_wrapper.h"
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
  engine::Ref<engine::Transform> model;  // where the flying coin icons land; the pen itself when unset
  std::int32_t initialPrice = 0;
  engine::Ref<Tovax::HyperCasual::AdjustWrapper> adjustWrapper;
  Tovax::HyperCasual::AdjustEventChunk currentAdjustEvent = Tovax::HyperCasual::AdjustEventChunk::Undefined;

  void Start() override;

  // One payment: a carried coin lowers the price by one.
  void TryUnlock();
  // True when no coin is carried, i.e. no payment is possible.
  bool TryUseResources() const;
  void Initialize(int loadedPrice);
  std::int32_t GetCurrentPrice() const { return currentPrice; }
  std::int32_t GetInitialPrice() const { return initialPrice; }
  bool IsUnlocked() const { return unlocked; }
  void SetData(const engine::Material&) {}
  engine::Transform* GetModelPos() { return model ? model.get() : &transform(); }
  std::string SaveKey() const;

 private:
  void Unlock(bool triggerAction);
  void ShowPrice();

  std::int32_t currentPrice = 0;
  bool unlocked = false;
};
