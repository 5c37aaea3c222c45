#pragma once
// The components one frame hook runs on (pending Starts, FixedUpdate, Update, LateUpdate), in scene
// order (the order components were created), kept current as components are enabled, disabled,
// started and destroyed, so that the frame loop does not walk every component for every hook.
//
// A pass may change the list while it runs: a component that joins after the one running is reached
// in the same pass, one that joins before it waits for the next pass, one that leaves is skipped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

enum class Hook : uint8_t { PendingStart = 0, FixedUpdate = 1, Update = 2, LateUpdate = 3 };
constexpr int kHookCount = 4;
constexpr uint8_t HookBit(Hook hook) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(hook));
}

class HookList {
 public:
  void Insert(Component& component, uint64_t order);
  void Remove(uint64_t order);
  void Clear();
  size_t size() const { return entries_.size(); }

  template <class Call>
  void Run(Call call) {
    Sweep();
    struct Running {
      HookList& list;
      explicit Running(HookList& l) : list(l) { list.running_ = true; }
      ~Running() {
        list.running_ = false;
        list.Sweep();
      }
    } running(*this);
    for (cursor_ = 0; cursor_ < entries_.size(); ++cursor_)
      if (Component* component = entries_[cursor_].component) call(*component);
  }

 private:
  struct Entry {
    uint64_t order;
    Component* component;
  };
  void Sweep();
  size_t PositionOf(uint64_t order) const;

  std::vector<Entry> entries_;
  size_t cursor_ = 0;
  bool running_ = false;
  bool holes_ = false;
};

}  // namespace engine
