#pragma once
// Sits beside the main camera and gives it the pose (and field of view, when the shot sets one) of
// the live virtual camera. When the live virtual camera changes, the view eases from where it was to
// the new shot over `defaultBlend` seconds of game time; the first shot is taken at once.
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain : public Component {
 public:
  float defaultBlend = 0.6f;

  ~CameraBrain() override;
  void Awake() override;

  // Runs after every LateUpdate (the camera system calls it).
  void UpdateView(VirtualCamera* live, float deltaTime);
  VirtualCamera* activeVirtualCamera() const { return live_.get(); }
  bool isBlending() const { return blending_; }

 private:
  void StartBlend(Camera& camera);

  Ref<VirtualCamera> live_;
  bool hasLive_ = false;
  bool blending_ = false;
  float blendElapsed_ = 0;
  Vector3 fromPosition_{0};
  Quaternion fromRotation_{1, 0, 0, 0};
  float fromFieldOfView_ = 60;
  float ownFieldOfView_ = 0;
  bool registered_ = false;
};

}  // namespace engine
