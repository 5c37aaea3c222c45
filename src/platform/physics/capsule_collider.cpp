/*
 * Turns a capsule's radius, height and axis into scaled sizes, and those sizes into a Bullet
 * shape. The arithmetic sits in two static functions that the overrides forward to, so
 * CharacterMover gets the same capsule without being a CapsuleCollider.
 */
#include "platform/physics/capsule_collider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(CapsuleCollider, fields) {
  fields.Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius, fieldchecks::AtLeast(0))
      .Field("height", &CapsuleCollider::height, fieldchecks::AtLeast(0))
      .Field("direction", &CapsuleCollider::direction, fieldchecks::IntBetween(0, 2))
      .Field("isTrigger", &CapsuleCollider::isTrigger)
      .Field("moving", &CapsuleCollider::moving);
}

Collider::ShapeDims CapsuleCollider::CapsuleDims(float radius, float height, int direction,
                                                 const Vector3& scale) {
  int axis = std::clamp(direction, 0, 2);
  Vector3 s = glm::abs(scale);
  // The remainder picks the two axes across the capsule: direction 2 gives 0 and 1.
  float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  float r = radius * across;
  // Never below the diameter, so the length BuildCapsule leaves between the spheres cannot be
  // negative: radius 0.5 with height 0.6 at scale 1 becomes height 1, a plain sphere.
  float h = std::max(height * s[axis], 2 * r);
  return {r, h, static_cast<float>(axis), 0};
}

std::shared_ptr<btCollisionShape> CapsuleCollider::BuildCapsule(const ShapeDims& dims) {
  float r = dims[0];
  float between = dims[1] - 2 * r;  // Bullet measures the height between the end spheres' centres
  switch (static_cast<int>(dims[2])) {
    case 0:
      return std::make_shared<btCapsuleShapeX>(r, between);
    case 2:
      return std::make_shared<btCapsuleShapeZ>(r, between);
    default:
      return std::make_shared<btCapsuleShape>(r, between);
  }
}

Collider::ShapeDims CapsuleCollider::Dims(const Vector3& scale) const {
  return CapsuleDims(radius, height, direction, scale);
}

std::shared_ptr<btCollisionShape> CapsuleCollider::BuildShape(const ShapeDims& dims) const {
  return BuildCapsule(dims);
}

}  // namespace engine
