/*
 * Ties a collider's life in the scene to its membership of the physics world: enabling adds it,
 * disabling or destroying it takes it out. body_ holds the Bullet side, and its world pointer
 * decides whether the collider counts as inside. Pose and bounds are worked out from the transform
 * on every call, so they do not wait for a sync.
 */
#include "platform/physics/collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/loop/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider_body.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  if (body_ && body_->world) body_->world->Remove(*this);
}

void Collider::OnEnable() {
  Engine::Current().System<PhysicsWorld>().Add(*this);
}

void Collider::OnDisable() {
  if (body_ && body_->world) body_->world->Remove(*this);
}

bool Collider::CompareTag(std::string_view tag) const {
  return gameObject().CompareTag(tag);
}

bool Collider::inWorld() const {
  return body_ && body_->world;
}

uint64_t Collider::serial() const {
  return body_ ? body_->serial : 0;
}

physics::WorldPose Collider::ShapePose() const {
  physics::WorldPose pose = physics::PoseOf(transform());
  pose.position = pose.TransformPoint(center);
  return pose;
}

Bounds Collider::bounds() const {
  physics::WorldPose pose = ShapePose();
  std::shared_ptr<btCollisionShape> shape;
  ShapeDims dims = Dims(pose.scale);
  // The built shape is measured only while its sizes match the current scale. Otherwise a
  // temporary one is built, and body_ keeps its old shape.
  if (body_ && body_->shape && body_->dims == dims)
    shape = body_->shape;
  else
    shape = BuildShape(dims);
  btVector3 min, max;
  shape->getAabb(physics::ToBt(pose.position, pose.rotation), min, max);
  return {physics::ToGlm(min), physics::ToGlm(max)};
}

const btCollisionObject* Collider::bulletObject() const {
  return inWorld() ? &body_->object : nullptr;
}

PhysicsWorld* Collider::world() const {
  return body_ ? body_->world : nullptr;
}

btCollisionObject* Collider::mutableBulletObject() {
  return inWorld() ? &body_->object : nullptr;
}

std::shared_ptr<btCollisionShape> Collider::bulletShape() const {
  return body_ ? body_->shape : nullptr;
}

}  // namespace engine
