/*
 * Registers the sphere's fields and supplies the scaled radius from which its Bullet shape is
 * built.
 */
#include "platform/physics/sphere_collider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(SphereCollider, fields) {
  fields.Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius, fieldchecks::AtLeast(0))
      .Field("isTrigger", &SphereCollider::isTrigger)
      .Field("moving", &SphereCollider::moving);
}

Collider::ShapeDims SphereCollider::Dims(const Vector3& scale) const {
  Vector3 s = glm::abs(scale);
  // Absolute values keep a mirrored scale from giving a negative radius: 0.5 under scale (-3, 1,
  // 2) becomes 1.5.
  return {radius * std::max({s.x, s.y, s.z}), 0, 0, 0};
}

std::shared_ptr<btCollisionShape> SphereCollider::BuildShape(const ShapeDims& dims) const {
  return std::make_shared<btSphereShape>(dims[0]);
}

}  // namespace engine
