#pragma once
// The enabled instances of one component class, in the order they were enabled, and a count of their
// showing and hiding: for code that looks at what is shown every frame (and keeps what it worked out
// from them until the count moves). A class calls Show in OnEnable, Hide in OnDisable and Forget in
// its destructor. InstanceList lists every instance, enabled or not.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class ShownList {
 public:
  static void Show(T* item) {
    ++Generation();
    if (std::find(Items().begin(), Items().end(), item) == Items().end()) Items().push_back(item);
  }
  static void Hide(T* item) {
    ++Generation();
    std::erase(Items(), item);
  }
  // A destroyed instance leaves the list without counting as a change (it was hidden first).
  static void Forget(T* item) { std::erase(Items(), item); }

  // Not to be kept across anything that may enable or disable instances.
  static const std::vector<T*>& All() { return Items(); }
  static uint64_t Changes() { return Generation(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
  static uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
  }
};

}  // namespace engine
