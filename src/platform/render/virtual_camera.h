#pragma once
// A camera shot that does not draw by itself: the camera brain on the main camera takes the pose of
// the live virtual camera (the active, enabled one of highest priority) and blends to a new one when
// the live one changes.
//
// With `follow` set, the shot sits at the target's position plus `followOffset` (world axes) and the
// virtual camera's own transform is moved there; without it, the shot is the transform's own pose.
// With `lookAt` set, the shot turns toward that target; otherwise it keeps the transform's rotation.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  Ref<Transform> follow;
  Ref<Transform> lookAt;
  Vector3 followOffset{0, 10, -10};
  // Seconds to close most of the distance to a moving follow target; 0 follows rigidly.
  float followDamping = 0;
  // Vertical field of view of the shot in degrees; 0 keeps the camera's own.
  float fieldOfView = 0;

  ~VirtualCamera() override;
  void Awake() override;
  void OnEnable() override;

  void SetPriority(int value) { priority = value; }
  // Pose of the shot this frame; moves the transform when following.
  void UpdateShot(float deltaTime);
  Vector3 shotPosition() const;
  Quaternion shotRotation() const;

  uint64_t activationStamp() const { return activationStamp_; }
  // Called by the camera system: restamps when the priority changed since last seen.
  void NoticePriority(uint64_t stampIfChanged);

 private:
  uint64_t activationStamp_ = 0;
  int lastSeenPriority_ = 0;
  bool registered_ = false;
  bool hasFollowPosition_ = false;
};

}  // namespace engine
