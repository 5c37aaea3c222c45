/*
 * Each started routine gets a record that owns its root coroutine frame. Start runs the body at
 * once up to its first wait; from then on one of three passes resumes it, depending on the kind of
 * wait it recorded. Stopping marks the record, and Sweep destroys the frames and erases it. While
 * a pass is looping, sweeping_ makes Start, Stop and StopAllOwnedBy leave the sweep to the end of
 * that pass, so indexes stay valid.
 */
#include "platform/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  StopAll();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  // An empty handle, with id 0, tells the caller that nothing was started.
  if (!routine.valid()) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Log::Warning("routine not started: " + owner.gameObject().path() + " is inactive");
    return {};
  }
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->owner.Reset(&owner);
  state->root = routine.release();
  state->root.promise().state = state.get();
  // The leaf is the innermost suspended frame, the one to resume; it starts as the root and moves
  // when a child routine waits.
  state->leaf = state->root;
  RoutineState& ref = *state;
  states_.push_back(std::move(state));
  RoutineHandle handle{ref.id};
  Resume(ref);
  // Clears the record at once if the routine ended without waiting, in which case the returned
  // handle is already not running.
  if (!sweeping_) Sweep();
  return handle;
}

void RoutineScheduler::DestroyFrames(RoutineState& state) {
  if (state.root) {
    // Destroying the root destroys the frames of the children it awaits.
    Routine::Handle root = std::exchange(state.root, {});
    root.destroy();
  }
}

void RoutineScheduler::Resume(RoutineState& state) {
  if (state.stopped || state.finished || !state.leaf) return;
  // Clearing the old wait first means a routine that finishes matches no pass and is not resumed
  // again.
  state.kind = WaitKind::None;
  state.running = true;
  // The copy is needed because state.leaf can change while the coroutine runs.
  std::coroutine_handle<> leaf = state.leaf;
  leaf.resume();
  state.running = false;
  // A child's exception is rethrown in the parent awaiting it, so only one that escapes the root
  // is logged here.
  if (state.finished && state.root && state.root.promise().exception) {
    try {
      std::rethrow_exception(state.root.promise().exception);
    } catch (const std::exception& error) {
      Component* owner = state.owner.get();
      Log::Error(std::string("routine failed") + (owner ? " on " + owner->gameObject().path() : "") + ": " +
                 error.what());
    } catch (...) {
      Log::Error("routine failed with an unknown exception");
    }
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& state : states_)
    if (state->id == handle.id) {
      state->stopped = true;
      // A routine that stops itself is still executing, so its frame stays until it suspends and a
      // later sweep takes it.
      if (!state->running && !sweeping_) Sweep();
      return;
    }
}

void RoutineScheduler::StopAllOwnedBy(const Component& owner) {
  bool any = false;
  for (auto& state : states_)
    if (!state->stopped && state->owner.rawUnchecked() == &owner) {
      state->stopped = true;
      any = true;
    }
  if (any && !sweeping_) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& state : states_)
    if (state->id == handle.id) return !state->stopped && !state->finished;
  return false;
}

void RoutineScheduler::StopAll() {
  for (auto& state : states_) state->stopped = true;
  Sweep();
}

void RoutineScheduler::Sweep() {
  // A running routine's frames cannot be destroyed under it: they go once it has suspended.
  for (auto& state : states_)
    if ((state->stopped || state->finished) && !state->running) DestroyFrames(*state);
  std::erase_if(states_, [](const auto& s) { return (s->stopped || s->finished) && !s->running; });
}

bool RoutineScheduler::Due(const RoutineState& state) const {
  const Engine::Clock& clock = Engine::Current().clock();
  switch (state.kind) {
    case WaitKind::NextFrame:
      return clock.frameCount > state.frameOfWait;
    case WaitKind::GameSeconds:
      // The slack absorbs rounding: ten steps of 0.1 in double precision sum to
      // 0.9999999999999999, which still ends a wait until 1.
      return clock.time >= state.until - 1e-9;
    case WaitKind::RealSeconds:
      return clock.unscaledTime >= state.until - 1e-9;
    case WaitKind::Condition:
      return state.condition && state.condition();
    default:
      return false;
  }
}

void RoutineScheduler::ResumeFrameWaits() {
  sweeping_ = true;
  size_t count = states_.size();  // routines started now wait for the next frame
  for (size_t i = 0; i < count; ++i) {
    // The reference survives growth of states_ when a resumed routine starts another, since the
    // vector holds pointers to the records.
    RoutineState& state = *states_[i];
    if (state.stopped || state.finished) continue;
    Component* owner = state.owner.get();
    // Deactivating the owner ends the routine for good; activating it again does not continue it.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      state.stopped = true;
      continue;
    }
    if (Due(state)) Resume(state);
  }
  sweeping_ = false;
  Sweep();
}

void RoutineScheduler::ResumeFixedStepWaits() {
  sweeping_ = true;
  const Engine::Clock& clock = Engine::Current().clock();
  size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& state = *states_[i];
    // The step count must have moved past the one noted at the wait, so a routine that waits again
    // during this pass is not resumed twice for one step.
    if (state.kind == WaitKind::FixedUpdate && !state.stopped &&
        clock.fixedStepCount > state.fixedStepOfWait && state.owner)
      Resume(state);
  }
  sweeping_ = false;
  Sweep();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
  sweeping_ = true;
  // With the count taken up front, routines started during this loop are left for a later pass.
  size_t count = states_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineState& state = *states_[i];
    if (state.kind == WaitKind::EndOfFrame && !state.stopped && state.owner) Resume(state);
  }
  sweeping_ = false;
  Sweep();
}

}  // namespace engine
