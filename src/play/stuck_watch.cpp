/*
 * Compares the player's ground position at both ends of each steered window; a frame without
 * steering drops the window, and the next steered one opens another.
 */
#include "play/stuck_watch.h"

#include <cmath>

namespace play {

bool StuckWatch::Stuck(const engine::Vector3& at, bool steering, double now) {
  if (!steering) {
    watching_ = false;
    return false;
  }
  if (!watching_) {
    watching_ = true;
    from_ = at;
    since_ = now;
    return false;
  }
  if (now - since_ < seconds_) return false;
  const bool stuck = std::hypot(at.x - from_.x, at.z - from_.z) < distance_;
  from_ = at;
  since_ = now;
  return stuck;
}

}  // namespace play
