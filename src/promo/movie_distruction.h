#pragma once
// An obstacle for staged shots: like the village's disruption object it bursts, raises the anger effect,
// gives experience and grows back after 10 seconds, but it bursts first and then asks the world manager
// for the anger effect. Nothing in the game smashes it; a cue (MovieDistructionCue) or the shot does.
#include <cstdint>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {
class GameObject;
}

class MovieDistruction : public engine::Component {
 public:
  static constexpr float kSmashDelaySeconds = 0.2f;
  static constexpr float kExpDelaySeconds = 1.2f;  // real time
  static constexpr float kRegrowSeconds = 10;

  // Authored
  std::int32_t exp = 1;
  engine::Ref<engine::GameObject> currentObject;  // the intact obstacle, burst and regrown
  engine::Ref<engine::GameObject> speachBalloon;  // optional; hidden at the first smash for good

  // False from a smash until the obstacle has grown back (named apart from the component's own enabled
  // flag, which stays on throughout).
  bool isEnabled = true;

  // The smash, meant to be started on any component (it may run on another object's component).
  engine::Routine DestroyObject();

 private:
  void Burst();
  void RespawnAnimation();
};
