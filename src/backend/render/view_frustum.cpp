#include "backend/render/view_frustum.h"

#include <algorithm>
#include <cmath>

namespace backend {

ViewFrustum::ViewFrustum(const glm::mat4& viewProjection) {
  // Each clip inequality -w <= x, y, z <= w is a plane in world space: the matrix's last row plus or
  // minus one of the others.
  const glm::mat4 m = glm::transpose(viewProjection);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[2 * axis] = m[3] + m[axis];
    planes_[2 * axis + 1] = m[3] - m[axis];
  }
  for (glm::vec4& plane : planes_) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0) plane /= length;
  }
}

bool ViewFrustum::MayShow(const engine::Vector3& center, float radius) const {
  return std::all_of(planes_.begin(), planes_.end(), [&](const glm::vec4& plane) {
    return glm::dot(glm::vec3(plane), center) + plane.w >= -radius;
  });
}

float BoundingRadius(const glm::mat4& model, float localRadius) {
  const float widest = std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  return localRadius * widest;
}

}  // namespace backend
