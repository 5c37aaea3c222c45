#pragma once
// Shakes a transform's local position along a ShakePath and leaves it exactly where it started.
#include "platform/scene/transform.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/tween_core.h"

namespace engine {

class ShakeTween : public TweenCore {
 public:
  ShakeTween(Transform& target, const ShakeSettings& settings);
  const ShakePath& path() const { return path_; }

 protected:
  void Startup() override;
  void ApplyAt(double position, int loop) override;

 private:
  Ref<Transform> target_;
  ShakePath path_;
  Vector3 start_{0};
};

}  // namespace engine
