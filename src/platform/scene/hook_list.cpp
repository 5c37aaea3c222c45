#include "platform/scene/hook_list.h"

#include <algorithm>

namespace engine {

size_t HookList::PositionOf(uint64_t order) const {
  auto found = std::lower_bound(entries_.begin(), entries_.end(), order,
                                [](const Entry& entry, uint64_t wanted) { return entry.order < wanted; });
  return static_cast<size_t>(found - entries_.begin());
}

void HookList::Insert(Component& component, uint64_t order) {
  size_t position = PositionOf(order);
  if (position < entries_.size() && entries_[position].order == order) {
    entries_[position].component = &component;  // back before the sweep took its place
    return;
  }
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(position), Entry{order, &component});
  // Joined before (or at) the one running: keep the pass on the component it was running.
  if (running_ && position <= cursor_) ++cursor_;
}

void HookList::Remove(uint64_t order) {
  size_t position = PositionOf(order);
  if (position >= entries_.size() || entries_[position].order != order) return;
  entries_[position].component = nullptr;
  holes_ = true;
}

void HookList::Clear() {
  entries_.clear();
  holes_ = false;
}

void HookList::Sweep() {
  if (!holes_ || running_) return;
  std::erase_if(entries_, [](const Entry& entry) { return entry.component == nullptr; });
  holes_ = false;
}

}  // namespace engine
