/*
 * Construction copies the matrices and pixel size out of the camera, so later camera changes do
 * not affect projections made from this snapshot.
 */
#include "platform/render/screen_projection.h"

#include <cmath>

#include "platform/render/camera.h"

namespace engine {

ScreenProjection::ScreenProjection(const Camera& camera)
    : width_(static_cast<float>(camera.pixelWidth())), height_(static_cast<float>(camera.pixelHeight())) {
  const glm::mat4 view = camera.worldToCameraMatrix();
  viewProjection_ = camera.projectionMatrix() * view;
  // GLM indexes columns first, so the third element of each column makes up the z row.
  depthRow_ = -glm::vec4(view[0][2], view[1][2], view[2][2], view[3][2]);
}

Vector3 ScreenProjection::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 point(world, 1);
  const Vector4 clip = viewProjection_ * point;
  // Keeps the division finite for points level with a perspective camera.
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return {((clip.x / w) * 0.5f + 0.5f) * width_, ((clip.y / w) * 0.5f + 0.5f) * height_,
          glm::dot(depthRow_, point)};
}

}  // namespace engine
