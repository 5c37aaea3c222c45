#pragma once
// The six planes of a view-projection's clip volume, for telling whether a bounding sphere can show.
#include <array>

#include "platform/core/math.h"

namespace backend {

class ViewFrustum {
 public:
  explicit ViewFrustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside the volume.
  bool MayShow(const engine::Vector3& center, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(xyz, p) + w >= 0, xyz of unit length
};

// The radius of the sphere about the model's origin holding a shape of `localRadius` under `model`.
float BoundingRadius(const glm::mat4& model, float localRadius);

}  // namespace backend
