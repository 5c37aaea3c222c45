/*
 * Turns displacement vectors into a choice of idle or run, a run speed and a model facing, while
 * the attack layer's weight is switched independently of them.
 */
#include "village/player_animation.h"

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

VILLAGE_COMPONENT(PlayerAnimation, fields) {
  fields.Field("moveSpeedMultiPlier", &PlayerAnimation::moveSpeedMultiPlier)
      .Field("animator", &PlayerAnimation::animator)
      .Field("modelTransform", &PlayerAnimation::modelTransform);
}

void PlayerAnimation::ManageAnimations(const engine::Vector3& vector) {
  const float length = engine::math::Magnitude(vector);
  // The negated test also sends a NaN length to idle. The model is not turned on this path, so it
  // keeps its last facing when input stops.
  if (!(length > 0)) {
    PlayIdleAnimation();
    return;
  }
  if (engine::Animator* figure = animator.get()) figure->SetFloat("moveSpeed", length * moveSpeedMultiPlier);
  PlayRunAnimation();
  Face(vector, length);
}

void PlayerAnimation::hoge(const engine::Vector3& vector) {
  Face(vector, engine::math::Magnitude(vector));
}

void PlayerAnimation::Face(const engine::Vector3& vector, float length) {
  engine::Transform* model = modelTransform.get();
  if (!model) return;
  // Dividing by a near-zero length would give no usable direction, so tiny vectors reset the
  // rotation instead. For (0.03, 0, 0.04) the length is 0.05 and the forward becomes (0.6, 0,
  // 0.8).
  if (length > kFacingThreshold)
    model->SetForward(vector / length);
  else
    model->SetRotation(engine::Quaternion(1, 0, 0, 0));
}

void PlayerAnimation::PlayAttackAnimation() {
  if (engine::Animator* figure = animator.get()) figure->SetLayerWeight(kAttackLayer, 1);
}

void PlayerAnimation::StopAttackAnimation() {
  if (engine::Animator* figure = animator.get()) figure->SetLayerWeight(kAttackLayer, 0);
}

void PlayerAnimation::PlayRunAnimation() {
  if (engine::Animator* figure = animator.get()) figure->Play("Run");
}

void PlayerAnimation::PlayIdleAnimation() {
  if (engine::Animator* figure = animator.get()) figure->Play("Idle");
}
