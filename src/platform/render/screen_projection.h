#pragma once
// One camera's view taken once, for many points to project in a frame: the same screen points as
// Camera::WorldToScreenPoint (pixels, origin lower left, z the distance in front of the camera) with
// one matrix product each. Two projections compare equal when they show the world the same way.
#include "platform/core/math.h"

namespace engine {

class Camera;

class ScreenProjection {
 public:
  ScreenProjection() = default;
  explicit ScreenProjection(const Camera& camera);

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  float width() const { return width_; }
  float height() const { return height_; }

  bool operator==(const ScreenProjection&) const = default;

 private:
  glm::mat4 viewProjection_{1};
  glm::vec4 depthRow_{0};  // the view matrix's z row, negated: distance in front of the camera
  float width_ = 0, height_ = 0;
};

}  // namespace engine
