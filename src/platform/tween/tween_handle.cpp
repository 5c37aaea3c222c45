/*
 * Gives a handle's duration, or zero when it holds no tween.
 */
#include "platform/tween/tween_handle.h"

namespace engine {

float TweenHandle::Duration(bool includeLoops) const {
  if (!core_) return 0;
  return includeLoops ? static_cast<float>(core_->fullDuration()) : core_->duration();
}

}  // namespace engine
