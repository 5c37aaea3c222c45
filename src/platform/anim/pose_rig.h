#pragma once
// Shows an animator's procedural pose on a figure built of parts: after the frame's animation it
// sets the parts' local poses from their rest poses (taken at start) and the pose numbers. Arms and
// legs turn about their own origin, so place each limb's object at its shoulder or hip with the
// visible part below it. The right arm is the working arm. Any part may be left unset.
#include "platform/anim/animator.h"
#include "platform/scene/component.h"

namespace engine {

class PoseRig : public Component {
 public:
  Ref<Animator> animator;  // unset: the animator on this object
  Ref<Transform> body;
  Ref<Transform> head;
  Ref<Transform> leftArm;
  Ref<Transform> rightArm;
  Ref<Transform> leftLeg;
  Ref<Transform> rightLeg;

  void Start() override;
  void LateUpdate() override;

 private:
  // A part's rest pose, and the last turn worked out from it: poses hold most angles from frame to
  // frame, so the rotation is worked out again only when its angles change.
  struct Rest {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    bool turned = false;
    Vector3 euler{0};
    Quaternion turn{1, 0, 0, 0};  // rotation turned by euler
  };
  static void Place(const Ref<Transform>& part, Rest& rest, const Vector3& offset, const Vector3& euler);

  Rest body_, head_, leftArm_, rightArm_, leftLeg_, rightLeg_;
  bool captured_ = false;
};

}  // namespace engine
