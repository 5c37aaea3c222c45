#pragma once
// A land chunk: a locked piece of village with a price board, paid one unit of its resource kind at a
// time; at 0 its content grows in, the player gains its experience and a purchase event is sent. It
// stays hidden until the player's level reaches its cap.
#include <cstdint>

#include "analytics/adjust_events.h"
#include "analytics/adjust_wrapper.h"
#include "platform/core/multicast.h"
#include "platform/particles/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instance_list.h"
#include "resources/crop_type.h"

class Chunk : public engine::Component {
 public:
  // Raised when a chunk is unlocked by payment, and after every payment.
  static engine::Multicast<> OnUnlocked;
  static engine::Multicast<> OnPriceChanged;

  // Authored
  engine::Ref<engine::Transform> Model;  // where the flying resource icons land
  engine::Ref<engine::GameObject> unlockedElements;
  engine::Ref<engine::GameObject> lockedElements;
  engine::Ref<engine::TextLabel> priceText;
  engine::Ref<engine::ParticleSystem> smokeParticle;
  std::int32_t exp = 0;
  std::int32_t initialPrice = 0;
  CropType cropType = CropType::Coin;
  std::int32_t capLevel = 1;
  engine::Ref<Tovax::HyperCasual::AdjustWrapper> adjustWrapper;
  Tovax::HyperCasual::AdjustEventChunk currentAdjustEvent = Tovax::HyperCasual::AdjustEventChunk::Undefined;

  void Initialize(int loadedPrice);
  void TryUnlock();
  bool TryUseResources() const;
  void DisplayModel(int currentLevel);
  void DisplayElements();
  engine::Transform* GetModelPos() const { return Model.get(); }
  engine::GameObject* GetResources() const { return resources.get(); }
  bool IsUnlocked() const { return unlocked; }
  std::int32_t GetCurrentPrice() const { return currentPrice; }
  std::int32_t GetInitialPrice() const { return initialPrice; }

 private:
  void Unlock(bool triggerAction);
  void ShowPrice();

  std::int32_t currentPrice = 0;
  bool unlocked = false;
  engine::Ref<engine::GameObject> resources;
  engine::InstanceList<Chunk>::Entry listed_{this};
};

// Referenced by the coin view only; no fields and no behaviour.
class CashManager : public engine::Component {};
