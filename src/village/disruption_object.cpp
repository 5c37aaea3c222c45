/*
 * Plays out one smash of an obstacle. A touch starts DestroyObject, which closes the isEnabled
 * gate at once, bursts the object after a short wait and brings it back after a long one. The gate
 * turns further touches away while that routine is under way. For a one-time obstacle the routine
 * ends at the burst, and the flag it saved lets Start begin a later run with the obstacle already
 * gone.
 */
#include "village/disruption_object.h"

#include "platform/device/vibrator.h"
#include "platform/log/log.h"
#include "platform/physics/fracture_burst.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"
#include "platform/tween/tweens.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(DisruptionObject, fields) {
  fields.Field("exp", &DisruptionObject::exp)
      .Field("currentObject", &DisruptionObject::currentObject)
      .Field("speachBalloon", &DisruptionObject::speachBalloon)
      .Field("oneTime", &DisruptionObject::oneTime);
}

void DisruptionObject::Start() {
  // A key that was never written reads as 0, so an obstacle not yet smashed keeps its authored
  // state.
  if (!oneTime || engine::KeyValueStore::Default().GetInt(SaveKey(), 0) == 0) return;
  isEnabled = false;
  if (engine::GameObject* intact = currentObject.get()) intact->SetActive(false);
  if (engine::GameObject* balloon = speachBalloon.get()) balloon->SetActive(false);
}

engine::Routine DisruptionObject::DestroyObject() {
  // The routine runs on the toucher: the obstacle is reached through a handle after every wait.
  const engine::Ref<DisruptionObject> self(this);
  if (!isEnabled) {
    co_await engine::NextFrame();
    co_return;
  }
  if (engine::GameObject* balloon = speachBalloon.get()) balloon->SetActive(false);
  isEnabled = false;
  // Recorded before the first wait, so the smash counts even if the obstacle is destroyed during
  // the delay.
  if (oneTime) engine::KeyValueStore::Default().SetInt(SaveKey(), 1);
  co_await engine::WaitForSeconds(kSmashDelaySeconds);
  if (!self) co_return;
  self->InGameFeedback();
  self->Burst();
  if (self->oneTime) co_return;
  co_await engine::WaitForSeconds(kRegrowSeconds);
  if (!self) co_return;
  self->RespawnAnimation();
  co_await engine::NextFrame();
}

void DisruptionObject::InGameFeedback() {
  Tovax::HyperCasual::Vibrator::Instance().VibrateWeak();
  if (WorldManager* world = WorldManager::Instance.get(); world && !world->OnDisplayedAngry.empty())
    world->OnDisplayedAngry.Invoke(&transform(), exp);
  // Copied out so that the delayed call needs nothing from the obstacle, which may be gone by
  // then; the world is looked up afresh for the same reason.
  const std::int32_t experience = exp;
  engine::Tweens::DelayedCall(kExpDelaySeconds, [experience] {
    if (WorldManager* world = WorldManager::Instance.get()) world->AddExp(experience, false);
  });
}

void DisruptionObject::Burst() {
  engine::GameObject* intact = currentObject.get();
  if (!intact) {
    engine::Log::Error("DisruptionObject on " + gameObject().path() + ": currentObject is not set");
    return;
  }
  engine::FractureBurst* effect = gameObject().scene().FindObjectOfType<engine::FractureBurst>();
  if (!effect) {
    // Without a fracture effect in the scene the obstacle still disappears.
    intact->SetActive(false);
    return;
  }
  effect->Burst(*intact);
}

void DisruptionObject::RespawnAnimation() {
  engine::GameObject* intact = currentObject.get();
  if (!intact) return;
  intact->SetActive(true);
  for (engine::Transform* child : intact->transform().children()) child->gameObject().SetActive(true);
  intact->transform().SetLocalScale(engine::Vector3(kRegrowStartScale));
  engine::Tweens::Scale(intact->transform(), 1.0f, kRegrowTweenSeconds).SetEase(engine::Ease::OutBounce);
  // Opened as the growth tween starts, so a touch during its half second already begins a new
  // smash.
  isEnabled = true;
}
