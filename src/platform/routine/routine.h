#pragma once
// Routines: resumable procedures (C++20 coroutines) that wait for a frame, seconds of game or real
// time, a condition, the end of the frame or another routine. A routine belongs to the component that
// started it and ends with it (destroyed or deactivated) or when stopped.
//
//   Routine Blink() {
//     while (true) { renderer->enabled = !renderer->enabled; co_await WaitForSeconds(0.5f); }
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child; the parent resumes when it has finished.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const {
      if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
    }
  };
  ChildAwaiter operator co_await() & noexcept { return {handle_}; }
  ChildAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Condition, EndOfFrame, FixedUpdate };

// Identifies a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Records the wait on the routine that owns `handle` and marks `handle` as the frame to resume.
void SetWait(Routine::Handle handle, WaitKind kind, double seconds, std::function<bool()> condition);
}  // namespace detail

template <WaitKind Kind>
struct TimedWait {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::SetWait(handle, Kind, seconds, {}); }
  void await_resume() const noexcept {}
};

// Waits on the game clock (scaled by the time scale).
inline TimedWait<WaitKind::GameSeconds> WaitForSeconds(double seconds) {
  return {seconds};
}
// Waits on the real clock (ends even at time scale 0).
inline TimedWait<WaitKind::RealSeconds> WaitForSecondsRealtime(double seconds) {
  return {seconds};
}

template <WaitKind Kind>
struct SimpleWait {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const { detail::SetWait(handle, Kind, 0, {}); }
  void await_resume() const noexcept {}
};
// Resumes in the next frame's routine phase.
inline SimpleWait<WaitKind::NextFrame> NextFrame() {
  return {};
}
// Resumes at the end of this frame (after rendering).
inline SimpleWait<WaitKind::EndOfFrame> WaitForEndOfFrame() {
  return {};
}
// Resumes after the next fixed step.
inline SimpleWait<WaitKind::FixedUpdate> WaitForFixedUpdate() {
  return {};
}

struct ConditionWait {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle handle) const {
    detail::SetWait(handle, WaitKind::Condition, 0, condition);
  }
  void await_resume() const noexcept {}
};
// Resumes in the first routine phase where the condition holds (at once if it holds already).
inline ConditionWait Until(std::function<bool()> condition) {
  return {std::move(condition)};
}
inline ConditionWait While(std::function<bool()> condition) {
  return {[c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
