#pragma once
// A falling coin that flies to a collector: after resting 0.7 seconds from each activation it seeks a
// collider tagged "Player" or "IO" within `radius`, shrinks as it flies at `speed`, and within 0.2 units
// credits the inventory and deactivates itself.
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "resources/crop_type.h"

class Money : public engine::Component {
 public:
  float radius = 7.5f;
  float speed = 40;
  CropType currentCropType = CropType::Coin;
  bool isGetting = false;

  static constexpr double kRestSeconds = 0.7;
  static constexpr float kTargetLift = 0.7f;
  static constexpr float kCollectDistance = 0.2f;
  static constexpr float kFlightScale = 0.1f;
  static constexpr float kShrinkSeconds = 0.1f;

  void OnEnable() override;
  void OnDisable() override { isGetting = false; }
  void Update() override;

 private:
  engine::Routine Activate();
  void Collect();
};
