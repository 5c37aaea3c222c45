/*
 * Flies a loose resource to the player and credits it on arrival. Activation starts a rest routine
 * that opens isGetting; Update needs both that and isFind before it searches, and Collect credits
 * the inventory and then releases an object through ObjectPool. For meat, the object released
 * depends on whether the partner is still active.
 */
#include "resources/resources_item.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "resources/inventory_manager.h"
#include "resources/object_pool.h"

VILLAGE_COMPONENT(ResourcesItem, fields) {
  fields.Field("radius", &ResourcesItem::radius)
      .Field("speed", &ResourcesItem::speed)
      .Field("currentCropType", &ResourcesItem::currentCropType,
             engine::fieldchecks::EnumBetween(CropType::Coin, CropType::Hamburger))
      .Field("isFind", &ResourcesItem::isFind)
      .Field("otherMeat", &ResourcesItem::otherMeat)
      .Field("scaleValue", &ResourcesItem::scaleValue)
      .Field("isLargeAmount", &ResourcesItem::isLargeAmount)
      .Field("amount", &ResourcesItem::amount);
}

void ResourcesItem::OnEnable() {
  transform().SetLocalScale(scaleValue);
  StartRoutine(Activate());
}

engine::Routine ResourcesItem::Activate() {
  gameObject().SetActive(true);
  // A piece collected first was deactivated by itself, so activating the pair's parent does not
  // bring it back; its partner does that here.
  if (currentCropType == CropType::Meat)
    if (engine::GameObject* partner = otherMeat.get()) partner->SetActive(true);
  co_await engine::WaitForSeconds(kRestSeconds);
  isGetting = true;
}

void ResourcesItem::Update() {
  // OnDisable clears isGetting but not isFind, so a hold set through IsFind outlasts a
  // deactivation.
  if (!isFind || !isGetting) return;
  const auto nearby =
      engine::PhysicsWorld::Current().OverlapSphereTagged(transform().position(), radius, {"Player"});
  for (engine::Collider* collider : nearby) {
    if (!collider->CompareTag("Player")) continue;
    const engine::Vector3 target = collider->transform().position() + engine::Vector3(0, kTargetLift, 0);
    transform().SetPosition(
        engine::math::MoveTowards(transform().position(), target, engine::Time::deltaTime() * speed));
    if (engine::math::Distance(transform().position(), target) <= kCollectDistance) Collect();
  }
}

void ResourcesItem::Collect() {
  if (InventoryManager* inventory = InventoryManager::Instance.get()) {
    if (isLargeAmount)
      inventory->CropHarvestLargeCallback(currentCropType, amount);
    else
      inventory->CropHarvestCallback(currentCropType);
  } else {
    engine::Log::Error("ResourcesItem on " + gameObject().path() + ": no inventory to credit");
  }
  engine::GameObject* released = &gameObject();
  if (currentCropType == CropType::Meat) {
    const engine::GameObject* partner = otherMeat.get();
    engine::Transform* pair = transform().parent();
    // While the partner's own flag is still set, only this piece is released and the parent stays
    // up for the other. Once the partner is off, the parent is released instead, and this piece
    // keeps its own active flag for the next use. Without a partner or a parent the piece itself
    // is released.
    if (partner && !partner->activeSelf() && pair) released = &pair->gameObject();
  }
  ObjectPool::instance().ReleaseGameObject(*released);
}
