/*
 * Runs one smash of a staged obstacle as a single coroutine: hide the balloon, wait, burst the
 * body, raise the anger effect, and later switch the body back on. isEnabled is the gate: it drops
 * before the first wait and rises again only in the regrow step, so a second start in between ends
 * after one frame without effect. After each timed wait the coroutine checks its reference to
 * itself, because it may run on another object's component and outlive this one.
 */
#include "promo/movie_distruction.h"

#include "platform/device/vibrator.h"
#include "platform/physics/fracture_burst.h"
#include "platform/physics/fracture_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(MovieDistruction, fields) {
  fields.Field("exp", &MovieDistruction::exp)
      .Field("currentObject", &MovieDistruction::currentObject)
      .Field("speachBalloon", &MovieDistruction::speachBalloon);
}

engine::Routine MovieDistruction::DestroyObject() {
  const engine::Ref<MovieDistruction> self(this);
  if (!isEnabled) {
    co_await engine::NextFrame();
    co_return;
  }
  if (engine::GameObject* balloon = speachBalloon.get()) balloon->SetActive(false);
  isEnabled = false;
  co_await engine::WaitForSeconds(kSmashDelaySeconds);
  if (!self) co_return;

  Tovax::HyperCasual::Vibrator::Instance().VibrateWeak();
  Burst();
  if (WorldManager* world = WorldManager::Instance.get()) world->PlayParticleAngry(&transform(), exp);
  // The callback copies the amount and holds no pointer to this obstacle, so the experience does
  // not depend on the obstacle still existing 1.2 seconds later.
  engine::Tweens::DelayedCall(
      kExpDelaySeconds,
      [gain = exp] {
        if (WorldManager* world = WorldManager::Instance.get()) world->AddExp(gain, false);
      },
      engine::TweenClock::Real);

  co_await engine::WaitForSeconds(kRegrowSeconds);
  if (!self) co_return;
  RespawnAnimation();
  co_await engine::NextFrame();
}

void MovieDistruction::Burst() {
  engine::GameObject* body = currentObject.get();
  if (!body) return;
  // The scene's fracture effect decides how things burst; without one the default burst serves.
  if (auto* effect = gameObject().scene().FindObjectOfType<engine::FractureBurst>())
    effect->Burst(*body);
  else
    engine::FractureWorld::Current().Burst(*body);
}

void MovieDistruction::RespawnAnimation() {
  if (engine::GameObject* body = currentObject.get()) {
    body->SetActive(true);
    // Only direct children are switched on; anything deeper that was switched off by itself stays
    // off.
    for (int i = 0; i < body->transform().childCount(); ++i)
      body->transform().GetChild(i)->gameObject().SetActive(true);
    body->transform().SetLocalScale(engine::Vector3(0.7f));
    engine::Tweens::Scale(body->transform(), 1.0f, 0.5f).SetEase(engine::Ease::OutBounce);
  }
  // Set even without a body, so the gate opens again in every case. The growth from 0.7 to 1 is
  // still running for half a second at this point.
  isEnabled = true;
}
