#pragma once
// World position, rotation and (lossy) scale of a transform, composed in one walk up the hierarchy.
#include "platform/core/math.h"

namespace engine {
class Transform;
}

namespace engine::physics {

struct WorldPose {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1};

  Vector3 TransformPoint(const Vector3& local) const { return position + rotation * (local * scale); }
};

// Exact for position and rotation; scale is the product of local scales like Transform::lossyScale.
WorldPose PoseOf(const Transform& transform);

}  // namespace engine::physics
