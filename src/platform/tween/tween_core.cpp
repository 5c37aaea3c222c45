/*
 * Runs one tween's clock through delay, loops, completion and kill. GoTo is the centre: it takes
 * an absolute time, starts the tween when the delay is over, lets Locate find the loop and
 * position, crosses loop boundaries, applies the value and finishes. Complete goes through it as
 * well. Callbacks may kill the tween, so killed_ is checked again after those that have work
 * following them.
 */
#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/log/log.h"

namespace engine {
namespace {
// Sums of float frame steps land a hair short of round numbers; this much counts as arrived.
constexpr double kArrival = 1e-6;
}  // namespace

TweenCore::TweenCore(float duration, Ease ease) : duration_(std::max(0.0f, duration)), ease_(ease) {}

void TweenCore::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
}

void TweenCore::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
}

void TweenCore::SetTarget(const void* key, std::shared_ptr<LifeToken> life) {
  targetKey_ = key;
  life_ = std::move(life);
}

double TweenCore::fullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  return delay_ + static_cast<double>(duration_) * loops_;
}

float TweenCore::EasedProgress(double position) const {
  if (duration_ <= 0) return 1;
  return ApplyEase(ease_, static_cast<float>(position / duration_));
}

// Odd Yoyo loops run backward and so end at position 0.
double TweenCore::EndOfLoop(int loop) const {
  return loopType_ == LoopType::Yoyo && loop % 2 == 1 ? 0.0 : duration_;
}

// With a duration of 2 and three Yoyo loops, 2.5 s played is loop 1, 0.5 s in; that loop runs
// backward, so the position is 1.5. From 6 s on, the last loop's end is returned as final.
TweenCore::Place TweenCore::Locate(double played) const {
  int lastLoop = loops_ > 0 ? loops_ - 1 : 0;
  // Zero length: over as soon as it starts (endless zero-length loops would never end a frame).
  if (duration_ <= 0) return {lastLoop, EndOfLoop(lastLoop), true};
  if (loops_ > 0 && played >= static_cast<double>(duration_) * loops_ - kArrival)
    return {lastLoop, EndOfLoop(lastLoop), true};
  int loop = static_cast<int>(std::floor(played / duration_));
  double local = std::max(0.0, played - static_cast<double>(loop) * duration_);
  bool backward = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  return {loop, backward ? duration_ - local : local, false};
}

// Times before the current one play backward: this fires no onStepComplete and can take back
// completion. A target that is gone ends the tween without callbacks.
void TweenCore::GoTo(double target) {
  if (killed_) return;
  if (!TargetAlive()) return KillSilently();
  target = std::max(0.0, target);
  bool forward = target >= elapsed_;
  elapsed_ = target;

  if (elapsed_ < delay_ - kArrival) {
    if (!forward && started_) {  // played back into the delay: show the start
      completed_ = false;
      completedLoops_ = 0;
      ShowStart();
    }
    return;
  }
  if (!started_) {
    // Rewind and Restart leave this set, so Startup and onStart do not run again on a replay and
    // the captured start values stay.
    started_ = true;
    Startup();
    Fire(onStart);
    if (killed_) return;
  }

  Place place = Locate(elapsed_ - delay_);
  // Earlier loops must be closed before the new position is applied, or their end values and
  // callbacks would be lost.
  if (forward) {
    if (!CrossLoopsUpTo(place.loop)) return;
  } else {
    completedLoops_ = place.loop;
    completed_ = completed_ && place.final;
  }
  if (!TargetAlive()) return KillSilently();
  ApplyAt(place.position, place.loop);
  Fire(onUpdate);
  if (killed_) return;
  if (forward && place.final && !completed_) Finish();
}

bool TweenCore::CrossLoopsUpTo(int loop) {
  // Many loops in one step (a tiny duration or a long frame): only the last boundary is shown.
  if (loop - completedLoops_ > 1) completedLoops_ = loop - 1;
  while (completedLoops_ < loop) {
    if (!TargetAlive()) {
      KillSilently();
      return false;
    }
    ApplyAt(EndOfLoop(completedLoops_), completedLoops_);
    Fire(onStepComplete);
    if (killed_) return false;
    ++completedLoops_;
    // Comes after the end value was applied, so that an override can reset its state for the new
    // loop.
    OnLoopBegins(completedLoops_);
  }
  return true;
}

// Reports the last loop, which CrossLoopsUpTo does not cross, and then the whole tween. Nested
// tweens are not killed here, since their sequence may rewind and replay them.
void TweenCore::Finish() {
  completed_ = true;
  completedLoops_ = std::max(loops_, 1);
  Fire(onStepComplete);
  if (killed_) return;
  Fire(onComplete);
  if (killed_) return;
  if (autoKill_ && !nested_) Kill(false);
}

void TweenCore::Complete() {
  if (killed_) return;
  // Makes the current loop of an endless tween its last. In the third loop, with delay 1 and
  // duration 2, loops_ becomes 3 and the end lies at 7.
  if (loops_ < 0) loops_ = completedLoops_ + 1;
  GoTo(std::max(elapsed_, fullDuration()));
}

void TweenCore::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    Complete();
    // Completing may already have killed the tween through autoKill_; going on would fire onKill
    // twice.
    if (killed_) return;
  }
  // Set first, so that a Kill from inside OnKilled or onKill returns at once.
  killed_ = true;
  OnKilled();
  Fire(onKill);
}

void TweenCore::KillSilently() {
  if (killed_) return;
  killed_ = true;
  OnKilled();
}

void TweenCore::Rewind() {
  elapsed_ = 0;
  completed_ = false;
  completedLoops_ = 0;
  // A tween that never started has captured no start value to show.
  if (started_ && TargetAlive()) ShowStart();
}

void TweenCore::Restart() {
  if (killed_) return;
  Rewind();
  paused_ = false;
}

// An exception derived from std::exception is logged and goes no further, so the tween carries on
// with its next step.
void TweenCore::Fire(const Callback& callback) {
  if (!callback) return;
  // A copy: the callback may replace itself or kill this tween while it runs.
  Callback call = callback;
  try {
    call();
  } catch (const std::exception& error) {
    Log::Error(std::string("tween callback failed: ") + error.what());
  }
}

}  // namespace engine
