/*
 * Pulls an activated coin towards nearby colliders and turns it into an inventory credit. Enabling
 * starts a timed routine, the routine opens the isGetting gate, and from then on Update moves the
 * coin each frame until Collect credits it and deactivates the object. Disabling closes the gate,
 * so the next activation starts at rest.
 */
#include "resources/money.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "resources/inventory_manager.h"

VILLAGE_COMPONENT(Money, fields) {
  fields.Field("radius", &Money::radius)
      .Field("speed", &Money::speed)
      .Field("currentCropType", &Money::currentCropType,
             engine::fieldchecks::EnumBetween(CropType::Coin, CropType::Hamburger));
}

void Money::OnEnable() {
  // The flight shrinks the coin, so one that is activated again needs its full size back.
  transform().SetLocalScale(engine::Vector3(1));
  StartRoutine(Activate());
}

engine::Routine Money::Activate() {
  co_await engine::WaitForSeconds(kRestSeconds);
  isGetting = true;
}

void Money::Update() {
  if (!isGetting) return;
  const auto nearby =
      engine::PhysicsWorld::Current().OverlapSphereTagged(transform().position(), radius, {"Player", "IO"});
  for (engine::Collider* collider : nearby) {
    if (!collider->CompareTag("Player") && !collider->CompareTag("IO")) continue;
    const engine::Vector3 target = collider->transform().position() + engine::Vector3(0, kTargetLift, 0);
    // The step scales with frame time: at speed 40 a frame of 0.02 seconds moves the coin at most
    // 0.8 units, and MoveTowards stops at the target.
    transform().SetPosition(
        engine::math::MoveTowards(transform().position(), target, engine::Time::deltaTime() * speed));
    engine::Tweens::Scale(transform(), kFlightScale, kShrinkSeconds).SetEase(engine::Ease::Linear);
    if (engine::math::Distance(transform().position(), target) <= kCollectDistance) Collect();
  }
}

void Money::Collect() {
  if (InventoryManager* inventory = InventoryManager::Instance.get())
    inventory->CropHarvestCallback(currentCropType);
  else
    engine::Log::Error("Money on " + gameObject().path() + ": no inventory to credit");
  gameObject().SetActive(false);
}
