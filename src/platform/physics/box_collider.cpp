#include "platform/physics/box_collider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(BoxCollider, fields) {
  fields.Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size, fieldchecks::NonNegativeSize())
      .Field("isTrigger", &BoxCollider::isTrigger)
      .Field("moving", &BoxCollider::moving);
}

Collider::ShapeDims BoxCollider::Dims(const Vector3& scale) const {
  Vector3 scaled = glm::abs(size * scale);
  return {scaled.x, scaled.y, scaled.z, 0};
}

std::shared_ptr<btCollisionShape> BoxCollider::BuildShape(const ShapeDims& dims) const {
  btVector3 half(dims[0] * 0.5f, dims[1] * 0.5f, dims[2] * 0.5f);
  auto shape = std::make_shared<btBoxShape>(half);
  // Bullet rounds a box's corners by its margin, kept inside the box; thin boxes need a thinner one.
  float thinnest = std::min({half.x(), half.y(), half.z()});
  shape->setMargin(std::min(0.04f, std::max(0.0f, thinnest * 0.5f)));
  return shape;
}

}  // namespace engine
