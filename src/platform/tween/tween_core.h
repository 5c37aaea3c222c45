#pragma once
// The timing of one tween: delay, duration, loops, the clock it runs on and its callbacks. Subclasses
// say what a moment of the tween shows (a property value, a shake offset, the children of a sequence).
//
// Time is absolute: GoTo(elapsed) places the tween at `elapsed` seconds after its creation, delay
// included, going forward (callbacks fire) or back (inside a sequence that plays backwards). A tween
// whose target has been destroyed stops silently, without callbacks.
#include <functional>
#include <memory>

#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace engine {

enum class LoopType {
  Restart,      // every loop starts again from the start value
  Yoyo,         // every other loop plays backwards
  Incremental,  // every loop continues from where the previous one ended
};

enum class TweenClock {
  Game,  // scaled game time: stops at time scale 0
  Real,  // real time, unaffected by the time scale
};

class TweenCore {
 public:
  using Callback = std::function<void()>;

  explicit TweenCore(float duration, Ease ease = kDefaultEase);
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings; they take effect on the next update.
  void SetDelay(float seconds);
  void SetLoops(int loops, LoopType type);  // -1: endless; 0 counts as 1
  void SetEase(Ease ease) { ease_ = ease; }
  void SetClock(TweenClock clock) { clock_ = clock; }
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  void SetTarget(const void* key, std::shared_ptr<LifeToken> life);
  void SetPaused(bool paused) { paused_ = paused; }
  // The end value is an offset from the start value; ignored by tweens without an end value.
  virtual void SetRelative(bool /*relative*/) {}

  Callback onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Playback
  void Advance(double delta) { GoTo(elapsed_ + delta); }
  void GoTo(double elapsed);
  void Complete();           // jumps to the end (of the current loop when endless) with callbacks
  void Kill(bool complete);  // ends the tween; OnKill fires once
  void Restart();            // back to the start values, playing
  // Back to the start values without changing the play state.
  void Rewind();
  // Ends the tween without any callback (its target is gone, or its sequence ended).
  void KillSilently();

  // State
  bool active() const { return !killed_; }
  bool started() const { return started_; }
  bool completed() const { return completed_; }
  bool paused() const { return paused_; }
  bool nested() const { return nested_; }
  bool TargetAlive() const { return !life_ || life_->object != nullptr; }
  const void* targetKey() const { return targetKey_; }
  TweenClock clock() const { return clock_; }
  Ease ease() const { return ease_; }
  LoopType loopType() const { return loopType_; }
  int loops() const { return loops_; }
  float delay() const { return delay_; }
  float duration() const { return duration_; }
  double elapsed() const { return elapsed_; }
  int completedLoops() const { return completedLoops_; }
  // Delay plus every loop; infinite when the loops are endless.
  double fullDuration() const;

  // Bookkeeping of the owner (the tween manager or a sequence).
  void MarkNested() { nested_ = true; }
  uint64_t createdFrame = 0;

 protected:
  // Captures start values, once, when the delay is over.
  virtual void Startup() {}
  // Shows the tween at `position` seconds into loop `loop`; a yoyo's backward leg is already mirrored.
  virtual void ApplyAt(double position, int loop) = 0;
  // A new loop begins (sequences re-arm their children and callbacks).
  virtual void OnLoopBegins(int /*loop*/) {}
  virtual void OnKilled() {}
  // Shows the start values again (sequences rewind their children instead).
  virtual void ShowStart() { ApplyAt(0, 0); }
  // Eased progress (0..1, with overshoot) at `position` seconds into a loop.
  float EasedProgress(double position) const;
  void SetDurationOf(double seconds) { duration_ = static_cast<float>(seconds); }
  void Fire(const Callback& callback);

 private:
  struct Place {
    int loop;
    double position;
    bool final;
  };
  Place Locate(double played) const;
  double EndOfLoop(int loop) const;
  bool CrossLoopsUpTo(int loop);
  void Finish();

  float delay_ = 0;
  float duration_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  TweenClock clock_ = TweenClock::Game;
  bool autoKill_ = true;
  const void* targetKey_ = nullptr;
  std::shared_ptr<LifeToken> life_;

  double elapsed_ = 0;
  int completedLoops_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool paused_ = false;
  bool nested_ = false;
};

}  // namespace engine
