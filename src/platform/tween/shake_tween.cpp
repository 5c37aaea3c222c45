/*
 * Plays a ShakePath on a transform. The position is read once, when the delay is over, and every
 * step adds the path's offset to it, so offsets never accumulate.
 */
#include "platform/tween/shake_tween.h"

namespace engine {

ShakeTween::ShakeTween(Transform& target, const ShakeSettings& settings)
    : TweenCore(settings.duration), target_(&target), path_(settings) {
  SetTarget(&target, LifeTokenOf(target));
}

void ShakeTween::Startup() {
  if (Transform* target = target_.get()) start_ = target->localPosition();
}

void ShakeTween::ApplyAt(double position, int /*loop*/) {
  if (Transform* target = target_.get())
    target->SetLocalPosition(start_ + path_.OffsetAt(EasedProgress(position)));
}

}  // namespace engine
