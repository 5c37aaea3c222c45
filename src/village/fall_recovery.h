#pragma once
// Brings the player back when it has left the ground for good: the character falls without limit once
// there is nothing under it (walked off the edge of the land), so after it drops below `killHeight`
// it is put back where it last stood on the ground.
#include "platform/core/math.h"
#include "platform/scene/component.h"

class Player;

class FallRecovery : public engine::Component {
 public:
  engine::Ref<Player> player;
  float killHeight = -10.0f;

  // The ground probe starts this far above the feet and reaches this far below them.
  static constexpr float kProbeLift = 0.5f;
  static constexpr float kProbeDepth = 0.3f;

  void Start() override;
  void LateUpdate() override;

  const engine::Vector3& lastSafePosition() const { return lastSafePosition_; }

 private:
  engine::Vector3 lastSafePosition_{0};
};
