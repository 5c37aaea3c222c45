/*
 * Folds each ancestor's local pose into the transform's own, nearest parent first, so that at
 * every level a position is scaled, then rotated, then offset.
 */
#include "platform/physics/world_pose.h"

#include "platform/scene/transform.h"

namespace engine::physics {

WorldPose PoseOf(const Transform& transform) {
  WorldPose pose{transform.localPosition(), transform.localRotation(), transform.localScale()};
  for (const Transform* parent = transform.parent(); parent; parent = parent->parent()) {
    pose.position =
        parent->localPosition() + parent->localRotation() * (parent->localScale() * pose.position);
    pose.rotation = parent->localRotation() * pose.rotation;
    pose.scale = parent->localScale() * pose.scale;
  }
  // Repeated products drift from unit length; one normalize at the end corrects that.
  pose.rotation = glm::normalize(pose.rotation);
  return pose;
}

}  // namespace engine::physics
