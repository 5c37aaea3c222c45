#include "platform/tween/tween_manager.h"

#include <algorithm>

#include "platform/loop/time.h"

namespace engine {
namespace {
bool Listed(const TweenCore& tween) {
  return tween.active() && !tween.nested();
}
}  // namespace

void TweenManager::OnAfterRoutines() {
  Advance(Time::deltaTime(), Time::unscaledDeltaTime());
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  tween->createdFrame = Time::frameCount();
  tweens_.push_back(std::move(tween));
}

void TweenManager::Advance(float gameDelta, float realDelta) {
  uint64_t frame = Time::frameCount();
  // Tweens added from here on (by callbacks) wait for the next frame.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> tween = tweens_[i];  // the list may grow while it runs
    if (!Listed(*tween) || tween->paused() || tween->completed()) continue;
    double step = tween->clock() == TweenClock::Real ? realDelta : gameDelta;
    tween->Advance(tween->createdFrame == frame ? 0.0 : step);
  }
  DropFinished();
}

void TweenManager::DropFinished() {
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& tween) { return !Listed(*tween); });
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
  int killed = 0;
  // Only tweens that exist now: a completion callback may start new ones.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> tween = tweens_[i];
    if (!Listed(*tween) || tween->targetKey() != target) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  int killed = 0;
  // Only tweens that exist now: a completion callback may start new ones.
  size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenCore> tween = tweens_[i];
    if (!Listed(*tween)) continue;
    tween->Kill(complete);
    ++killed;
  }
  return killed;
}

bool TweenManager::IsTweening(const void* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenCore>& tween) {
    return Listed(*tween) && tween->targetKey() == target && !tween->completed();
  });
}

int TweenManager::activeCount() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                        [](const std::shared_ptr<TweenCore>& t) { return Listed(*t); }));
}

}  // namespace engine
