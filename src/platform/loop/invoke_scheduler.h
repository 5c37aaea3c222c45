#pragma once
// Calls by name after a delay, once or repeating, on the game or the real clock.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/object.h"

namespace engine {

class Component;

class InvokeScheduler {
 public:
  struct Entry {
    uint64_t id;
    Ref<Component> owner;
    bool hasOwner;
    std::string name;
    double due;
    float rate;  // <= 0: once
    bool realtime;
    std::function<void()> call;
    bool cancelled = false;
  };

  uint64_t Add(Component* owner, const std::string& name, float delay, float rate, bool realtime,
               std::function<void()> call);
  void Cancel(const Component& owner, const std::string& name);
  void CancelAll(const Component& owner);
  void Cancel(uint64_t id);
  bool IsInvoking(const Component& owner, const std::string& name) const;
  // Runs every due call in order of due time (then of creation).
  void Run(double gameTime, double realTime);
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
