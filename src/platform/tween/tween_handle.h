#pragma once
// Handles to tweens: cheap to copy and to keep; a handle of a finished or killed tween stays valid and
// answers IsActive() == false. Settings are chained:
//   Tweens::Move(transform, goal, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
#include <memory>
#include <type_traits>

#include "platform/scene/transform.h"
#include "platform/tween/tween_core.h"

namespace engine {

class TweenHandle {
 public:
  using Callback = TweenCore::Callback;

  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

  // Not killed. A completed tween is killed unless auto-kill was turned off.
  bool IsActive() const { return core_ && core_->active(); }
  // Active, not paused and not yet complete (waiting out its delay counts as playing).
  bool IsPlaying() const { return IsActive() && !core_->paused() && !core_->completed(); }
  bool IsComplete() const { return core_ && core_->completed(); }
  // Seconds played since creation, the delay included.
  float Elapsed() const { return core_ ? static_cast<float>(core_->elapsed()) : 0; }
  // One loop, or the delay plus every loop (infinite when endless).
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return core_ ? core_->completedLoops() : 0; }

  // Ends the tween where it is, or first jumps to its end (firing OnComplete) when `complete`.
  void Kill(bool complete = false) {
    if (core_) core_->Kill(complete);
  }
  void Complete() {
    if (core_) core_->Complete();
  }
  void Pause() {
    if (core_) core_->SetPaused(true);
  }
  void Play() {
    if (core_) core_->SetPaused(false);
  }
  // Back to the start values and playing again (a completed tween only if auto-kill was turned off).
  void Restart() {
    if (core_) core_->Restart();
  }

  const std::shared_ptr<TweenCore>& core() const { return core_; }
  explicit operator bool() const { return core_ != nullptr; }

 protected:
  std::shared_ptr<TweenCore> core_;
};

// The chained settings shared by tweens and sequences; each returns the handle it was called on.
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  Self& SetEase(Ease ease) {
    return Set([&](TweenCore& c) { c.SetEase(ease); });
  }
  Self& SetDelay(float seconds) {
    return Set([&](TweenCore& c) { c.SetDelay(seconds); });
  }
  // `loops` -1 repeats without end.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    return Set([&](TweenCore& c) { c.SetLoops(loops, type); });
  }
  Self& SetClock(TweenClock clock) {
    return Set([&](TweenCore& c) { c.SetClock(clock); });
  }
  // True: run on the real clock, ignoring the time scale.
  Self& SetUpdate(bool ignoreTimeScale) {
    return SetClock(ignoreTimeScale ? TweenClock::Real : TweenClock::Game);
  }
  // False keeps a completed tween alive so that it can be restarted; it must then be killed.
  Self& SetAutoKill(bool autoKill) {
    return Set([&](TweenCore& c) { c.SetAutoKill(autoKill); });
  }
  // Ties the tween to an object (GameObject, Component, Transform): it stops silently when the object
  // is destroyed and Tweens::Kill(object) finds it.
  template <class T>
  Self& SetTarget(const T& target) {
    static_assert(!std::is_pointer_v<T>, "pass the object, not a pointer to it");
    return Set([&](TweenCore& c) { c.SetTarget(&target, LifeTokenOf(target)); });
  }

  Self& OnStart(Callback callback) {
    return Set([&](TweenCore& c) { c.onStart = std::move(callback); });
  }
  Self& OnUpdate(Callback callback) {
    return Set([&](TweenCore& c) { c.onUpdate = std::move(callback); });
  }
  Self& OnStepComplete(Callback callback) {
    return Set([&](TweenCore& c) { c.onStepComplete = std::move(callback); });
  }
  Self& OnComplete(Callback callback) {
    return Set([&](TweenCore& c) { c.onComplete = std::move(callback); });
  }
  Self& OnKill(Callback callback) {
    return Set([&](TweenCore& c) { c.onKill = std::move(callback); });
  }

 private:
  template <class Change>
  Self& Set(Change change) {
    if (core_) change(*core_);
    return static_cast<Self&>(*this);
  }
};

class Tween : public TweenSettings<Tween> {
 public:
  using TweenSettings::TweenSettings;
  // The end value is an offset from the value at the start.
  Tween& SetRelative(bool relative = true) {
    if (core_) core_->SetRelative(relative);
    return *this;
  }
};

}  // namespace engine
