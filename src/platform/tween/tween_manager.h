#pragma once
// Runs every tween of one engine, after Update and the routines, on the game clock (Time::deltaTime)
// or the real clock (Time::unscaledDeltaTime).
//
// A tween counts time from the moment it was created, like a routine's wait: one created during a
// frame starts in that frame's tween phase and first moves in the next frame. Callbacks may create and
// kill tweens freely; tweens created by a callback are first run in the next frame.
#include <memory>
#include <vector>

#include "platform/loop/engine_system.h"
#include "platform/tween/tween_core.h"

namespace engine {

class TweenManager : public EngineSystem {
 public:
  void OnAfterRoutines() override;

  void Add(std::shared_ptr<TweenCore> tween);
  // Moves every playing tween by its clock's step.
  void Advance(float gameDelta, float realDelta);

  // Tweens (not nested in a sequence) whose target is `target`; returns how many were killed.
  int KillTweensOf(const void* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const void* target) const;
  // Live tweens, not counting those inside sequences.
  int activeCount() const;

 private:
  void DropFinished();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
};

}  // namespace engine
