#pragma once
// What a bought animal pen gives: every `intervalSeconds` of play, one copy of `product` (a loose
// pick-up that flies to a player who comes near) from the object pool at `dropPoint`, scattered by up
// to `spread` in x and z, while fewer than `maxWaiting` of its products lie uncollected there.
#include <cstdint>
#include <vector>

#include "platform/scene/game_object.h"

class PurchaseAnimal;

class PenProduction : public engine::Component {
 public:
  engine::Ref<PurchaseAnimal> pen;  // the pen on this object when unset
  engine::Ref<engine::GameObject> product;
  engine::Ref<engine::Transform> dropPoint;  // this object when unset
  float intervalSeconds = 8;
  std::int32_t maxWaiting = 6;
  float spread = 1.2f;

  void Start() override;
  void Update() override;

  // Products lying at the drop point, not yet collected.
  int Waiting() const;

 private:
  void Produce();

  float elapsed_ = 0;
  std::vector<engine::Ref<engine::GameObject>> dropped_;
};
