#pragma once
// Every existing instance of one component class, in creation order, for code that looks at all of
// them every frame: a walk of the whole scene would cost as much as the scene is big. A class joins
// by holding an `InstanceList<T>::Entry` member made with `this`. Instances of template (asset)
// scenes are listed too, so a user filters by scene and activity as a scene walk would.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class InstanceList {
 public:
  class Entry {
   public:
    explicit Entry(T* owner) : owner_(owner) { Items().push_back(owner_); }
    ~Entry() {
      std::vector<T*>& items = Items();
      // Tear-down takes the newest first: found at once from the back.
      auto found = std::find(items.rbegin(), items.rend(), owner_);
      if (found != items.rend()) items.erase(std::next(found).base());
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

   private:
    T* owner_;
  };

  // Not to be kept across anything that may create or destroy instances.
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace engine
