#pragma once
// A box of `size` (before the object's scale) around `center`, turned with the object.
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

  ShapeDims Dims(const Vector3& scale) const override;
  std::shared_ptr<btCollisionShape> BuildShape(const ShapeDims& dims) const override;
};

}  // namespace engine
