#pragma once
// Runs the routines of one engine: starts them, resumes them when their wait is over, and ends them
// with their owner.
#include <memory>
#include <string>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/object.h"

namespace engine {

class Component;

struct RoutineState {
  uint64_t id = 0;
  Ref<Component> owner;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost frame to resume
  WaitKind kind = WaitKind::None;
  double until = 0;
  uint64_t frameOfWait = 0;
  uint64_t fixedStepOfWait = 0;
  std::function<bool()> condition;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once until its first wait.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  size_t count() const { return states_.size(); }

  // Frame phases.
  void ResumeFrameWaits();       // next frame, game/real seconds, conditions
  void ResumeFixedStepWaits();   // after each fixed step
  void ResumeEndOfFrameWaits();  // end of frame
  void StopAll();

 private:
  bool Due(const RoutineState& state) const;
  void Resume(RoutineState& state);
  void Sweep();
  static void DestroyFrames(RoutineState& state);

  std::vector<std::unique_ptr<RoutineState>> states_;
  uint64_t nextId_ = 1;
  bool sweeping_ = false;
};

}  // namespace engine
