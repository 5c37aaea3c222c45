/*
 * Passes control between nested routines and records what a suspended one waits for. A parent and
 * its children share one state, whose leaf names the frame to resume next.
 */
#include "platform/routine/routine.h"

#include "platform/loop/engine.h"
#include "platform/routine/routine_scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> handle) noexcept {
  promise_type& promise = handle.promise();
  if (promise.continuation) {
    // The child is done, so the leaf must move back to the parent before the parent runs.
    if (promise.state) promise.state->leaf = promise.continuation;
    return promise.continuation;
  }
  if (promise.state) promise.state->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  // Sharing the state lets a wait deep inside the child suspend the whole chain.
  child.promise().state = parent.promise().state;
  child.promise().continuation = parent;
  if (child.promise().state) child.promise().state->leaf = child;
  return child;
}

namespace detail {

void SetWait(Routine::Handle handle, WaitKind kind, double seconds, std::function<bool()> condition) {
  RoutineState* state = handle.promise().state;
  if (!state) return;
  Engine::Clock& clock = Engine::Current().clock();
  state->leaf = handle;
  state->kind = kind;
  state->condition = std::move(condition);
  // Counters taken now let the scheduler require a later frame or step.
  state->frameOfWait = clock.frameCount;
  state->fixedStepOfWait = clock.fixedStepCount;
  if (kind == WaitKind::GameSeconds)
    state->until = clock.time + seconds;
  else if (kind == WaitKind::RealSeconds)
    state->until = clock.unscaledTime + seconds;
}

}  // namespace detail
}  // namespace engine
