#pragma once
// An obstacle that bursts when the player walks into it: 0.2 seconds after the touch it gives its
// experience (1.2 seconds later, real time) and an anger burst, bursts into fragments through the
// scene's fracture effect and grows back 10 seconds later. A touch while it is smashed does nothing.
// A `oneTime` obstacle never grows back: its smash is kept in the key-value store under
// "DisruptionObject.<object path>.smashed", and it starts smashed in every later run.
#include <cstdint>
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"

class DisruptionObject : public engine::Component {
 public:
  std::int32_t exp = 1;
  engine::Ref<engine::GameObject> currentObject;
  engine::Ref<engine::GameObject> speachBalloon;
  // False from a smash until the obstacle has grown back.
  bool isEnabled = true;
  bool oneTime = false;

  static constexpr double kSmashDelaySeconds = 0.2;
  static constexpr float kExpDelaySeconds = 1.2f;
  static constexpr double kRegrowSeconds = 10;
  static constexpr float kRegrowStartScale = 0.7f;
  static constexpr float kRegrowTweenSeconds = 0.5f;

  void Start() override;
  // Started on whoever touched the obstacle (the routine belongs to them).
  engine::Routine DestroyObject();
  std::string SaveKey() const { return "DisruptionObject." + gameObject().path() + ".smashed"; }

 private:
  void InGameFeedback();
  void Burst();
  void RespawnAnimation();
};
