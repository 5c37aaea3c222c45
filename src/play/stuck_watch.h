#pragma once
// Tells a program that plays when its player has been steered for a while without getting anywhere (a
// villager, the car or a post in the way), so that it can step aside or give its goal up.
#include "platform/core/math.h"

namespace play {

class StuckWatch {
 public:
  StuckWatch(double seconds, float distance) : seconds_(seconds), distance_(distance) {}

  // Called each frame with where the player is and whether it was steered; true once per window of
  // `seconds` of steering in which the player moved less than `distance` on the ground.
  bool Stuck(const engine::Vector3& at, bool steering, double now);
  // Starts the watch afresh (a new goal, or nothing to steer by).
  void Reset() { watching_ = false; }

 private:
  double seconds_;
  float distance_;
  engine::Vector3 from_{0};
  double since_ = 0;
  bool watching_ = false;
};

}  // namespace play
