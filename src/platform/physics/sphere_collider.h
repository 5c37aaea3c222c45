#pragma once
// A sphere of `radius` around `center`; the largest axis of the object's scale scales the radius.
#include "platform/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ShapeDims Dims(const Vector3& scale) const override;
  std::shared_ptr<btCollisionShape> BuildShape(const ShapeDims& dims) const override;
};

}  // namespace engine
