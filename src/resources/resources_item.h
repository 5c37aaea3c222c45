#pragma once
// A loose resource that flies to the player: after resting 0.7 seconds from each activation it looks
// for a collider tagged "Player" within `radius` every frame, flies at a point 0.7 above it at `speed`,
// and within 0.2 units credits the inventory and goes back to the pool. A meat piece brings its pair
// partner back with it and, collected last, returns the pair's parent.
#include <cstdint>

#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "resources/crop_type.h"

class ResourcesItem : public engine::Component {
 public:
  float radius = 3.5f;
  float speed = 15;
  CropType currentCropType = CropType::Coin;
  bool isGetting = false;
  bool isFind = true;
  engine::Ref<engine::GameObject> otherMeat;
  engine::Vector3 scaleValue{0};
  bool isLargeAmount = false;
  std::int32_t amount = 0;

  static constexpr double kRestSeconds = 0.7;
  static constexpr float kTargetLift = 0.7f;
  static constexpr float kCollectDistance = 0.2f;

  void OnEnable() override;
  void OnDisable() override { isGetting = false; }
  void Update() override;

  // Holds the pick-up where it is (false) or lets it seek the player again (true).
  void IsFind(bool flag) { isFind = flag; }

 private:
  engine::Routine Activate();
  void Collect();
};
