#pragma once
// The player character's animation driver: idle or run from each frame's displacement, the run's
// "moveSpeed", the model turned to face the motion, and the work (attack) layer switched on and off.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"

class PlayerAnimation : public engine::Component {
 public:
  float moveSpeedMultiPlier = 0;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> modelTransform;

  static constexpr int kAttackLayer = 1;
  static constexpr float kFacingThreshold = 0.00001f;

  // Called once a frame with that frame's displacement.
  void ManageAnimations(const engine::Vector3& vector);
  // Turns the model only (a zero vector stands it upright).
  void hoge(const engine::Vector3& vector);
  void PlayAttackAnimation();
  void StopAttackAnimation();

 private:
  void Face(const engine::Vector3& vector, float length);
  void PlayRunAnimation();
  void PlayIdleAnimation();
};
