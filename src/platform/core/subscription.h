#pragma once
// A handler added to a Multicast (Multicast::Subscribe), removed again when this object is reset or
// destroyed: a member of the subscriber goes with it, so no handler outlives the object it calls. Removing
// does nothing once the callback itself has gone. Movable, not copyable.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

class Subscription {
 public:
  using RemoveFunction = void (*)(void* event, uint64_t token);

  Subscription() = default;
  Subscription(std::weak_ptr<void> lifetime, void* event, uint64_t token, RemoveFunction remove)
      : lifetime_(std::move(lifetime)), event_(event), token_(token), remove_(remove) {}
  ~Subscription() { Reset(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      lifetime_ = std::move(other.lifetime_);
      event_ = std::exchange(other.event_, nullptr);
      token_ = other.token_;
      remove_ = std::exchange(other.remove_, nullptr);
    }
    return *this;
  }

  // Removes the handler now (once).
  void Reset() {
    if (remove_ && !lifetime_.expired()) remove_(event_, token_);
    lifetime_.reset();
    event_ = nullptr;
    remove_ = nullptr;
  }
  // Whether the handler is still added (and its callback alive).
  explicit operator bool() const { return remove_ && !lifetime_.expired(); }

 private:
  std::weak_ptr<void> lifetime_;
  void* event_ = nullptr;
  uint64_t token_ = 0;
  RemoveFunction remove_ = nullptr;
};

}  // namespace engine
