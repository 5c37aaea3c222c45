#pragma once
// A finger on the on-screen joystick, for a program that plays: each frame it is told the deflection
// wanted and moves the pointer as a person would (press at an anchor point, drag by the deflection
// times the joystick's radius, lift to let go), so the input reaches the game through the pointer, the
// full-screen input handler and the joystick. One pointer change per frame.
#include "platform/core/math.h"

namespace play {

class VirtualStick {
 public:
  // Call before every frame with the deflection wanted for it (each axis in [-1, 1]; zero lets go).
  void Feed(engine::Vector2 deflection);
  // Lifts the finger at once (the application lost its pointer).
  void Release();
  bool held() const { return held_; }

 private:
  engine::Vector2 PointFor(engine::Vector2 deflection) const;

  bool held_ = false;
  float radius_ = 0;  // the joystick's radius in pixels, measured when the finger goes down
  engine::Vector2 last_{0};
};

}  // namespace play
