/*
 * Keeps delayed and repeating calls and runs the due ones, earliest first, against game or real
 * time. Add sets the due time from the current engine's clock. The cancelling methods only mark
 * entries, and Run erases the marked ones after its last call, since a call may itself add or
 * cancel entries.
 */
#include "platform/loop/invoke_scheduler.h"

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/scene/component.h"

namespace engine {

uint64_t InvokeScheduler::Add(Component* owner, const std::string& name, float delay, float rate,
                              bool realtime, std::function<void()> call) {
  // hasOwner tells an entry made without an owner from one whose owner has since gone, which Run
  // drops.
  Entry entry{nextId_++, Ref<Component>(owner), owner != nullptr, name, 0, rate, realtime, std::move(call)};
  const Engine::Clock& clock = Engine::Current().clock();
  entry.due = (realtime ? clock.unscaledTime : clock.time) + std::max(0.0f, delay);
  entries_.push_back(std::move(entry));
  return entries_.back().id;
}

void InvokeScheduler::Cancel(const Component& owner, const std::string& name) {
  for (Entry& entry : entries_)
    if (entry.owner.rawUnchecked() == &owner && entry.name == name) entry.cancelled = true;
}

void InvokeScheduler::CancelAll(const Component& owner) {
  for (Entry& entry : entries_)
    if (entry.owner.rawUnchecked() == &owner) entry.cancelled = true;
}

void InvokeScheduler::Cancel(uint64_t id) {
  for (Entry& entry : entries_)
    if (entry.id == id) entry.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& owner, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return !e.cancelled && e.owner.rawUnchecked() == &owner && e.name == name;
  });
}

void InvokeScheduler::Run(double gameTime, double realTime) {
  while (true) {
    Entry* next = nullptr;
    for (Entry& entry : entries_) {
      if (entry.cancelled) continue;
      if (entry.hasOwner && !entry.owner) {
        entry.cancelled = true;
        continue;
      }
      double now = entry.realtime ? realTime : gameTime;
      // The strict comparison lets the entry added first win when due times are equal.
      if (entry.due <= now + 1e-9 && (!next || entry.due < next->due)) next = &entry;
    }
    if (!next) break;
    // Copied out because the call may add entries, which can move the vector and leave `next`
    // dangling.
    std::function<void()> call = next->call;
    // Rescheduled before the call so that a Cancel from inside it holds. Missed repeats are caught
    // up: due at 1.0 with rate 0.5 and the time at 2.1, it runs for 1.0, 1.5 and 2.0, then waits
    // for 2.5.
    if (next->rate > 0)
      next->due += next->rate;
    else
      next->cancelled = true;
    call();
  }
  std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
