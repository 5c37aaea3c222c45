#pragma once
// A capsule around `center`: `height` from end to end (at least its diameter), along the local axis
// `direction` (0 = X, 1 = Y, 2 = Z). The scale along that axis scales the height, the larger of the
// other two the radius.
#include "platform/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeDims Dims(const Vector3& scale) const override;
  std::shared_ptr<btCollisionShape> BuildShape(const ShapeDims& dims) const override;

  // Sizes of an upright or sideways capsule after scale: radius, height, axis.
  static ShapeDims CapsuleDims(float radius, float height, int direction, const Vector3& scale);
  static std::shared_ptr<btCollisionShape> BuildCapsule(const ShapeDims& dims);
};

}  // namespace engine
