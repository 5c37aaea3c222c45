/*
 * Runs navigation bakes on one worker thread and hands their meshes back by key. Request fills the
 * single waiting slot, Run moves the job out and releases the mutex while Produce loads or bakes,
 * and the result goes to held_, where Take finds it. mutex_ guards all shared state; wake_ signals
 * the worker, and finished_ signals callers blocked in Take or Settle.
 */
#include "platform/nav/nav_bake_ahead.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/trace/trace.h"

namespace engine {

// thread_ is declared last, so the mutex, conditions and queues exist before Run starts using
// them.
NavBakeAhead::NavBakeAhead() : thread_([this] { Run(); }) {}

NavBakeAhead::~NavBakeAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.reset();
  }
  wake_.notify_all();
  thread_.join();
}

void NavBakeAhead::Request(std::uint64_t key, NavBuildInput input, const NavBuildSettings& settings) {
  {
    std::lock_guard lock(mutex_);
    // A failed bake is held too, with an empty mesh, so its key is not tried again while it stays
    // in held_.
    if (Find(key) || underWay_ == key || (waiting_ && waiting_->key == key)) return;
    if (waiting_) ++counts_.superseded;
    ++counts_.requests;
    waiting_ = Job{key, std::move(input), settings};
  }
  wake_.notify_all();
}

// Call with mutex_ held; the pointer is good only until held_ changes.
const NavBakeAhead::Held* NavBakeAhead::Find(std::uint64_t key) const {
  for (const Held& held : held_)
    if (held.key == key) return &held;
  return nullptr;
}

std::optional<NavBakeAhead::Mesh> NavBakeAhead::Take(std::uint64_t key) {
  std::unique_lock lock(mutex_);
  if (waiting_ && waiting_->key == key) {
    waiting_.reset();
    return std::nullopt;
  }
  if (underWay_ == key) {
    ++counts_.waits;
    TraceSpan span("navigation: wait for the bake ahead", "bake");
    // The wait releases the mutex, which the worker needs to store its result.
    finished_.wait(lock, [&] { return underWay_ != key; });
  }
  const Held* held = Find(key);
  return held ? held->mesh : std::nullopt;
}

void NavBakeAhead::Keep(std::uint64_t key, std::string tile) {
  {
    std::lock_guard lock(mutex_);
    toKeep_.push_back({key, std::move(tile)});
  }
  wake_.notify_all();
}

void NavBakeAhead::Settle() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return Idle(); });
}

NavBakeAhead::Counts NavBakeAhead::counts() const {
  std::lock_guard lock(mutex_);
  return counts_;
}

// Meshes to keep go first (they are a file write each); a stop ends the loop once they are written.
void NavBakeAhead::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || waiting_ || !toKeep_.empty(); });
    if (!toKeep_.empty()) {
      KeepJob job = std::move(toKeep_.front());
      toKeep_.pop_front();
      keeping_ = true;
      lock.unlock();
      NavBakeCache::Store(job.key, job.tile);
      lock.lock();
      keeping_ = false;
    } else if (stopping_) {
      finished_.notify_all();
      return;
    } else {
      Job job = std::move(*waiting_);
      waiting_.reset();
      underWay_ = job.key;
      lock.unlock();
      std::optional<Mesh> mesh = Produce(job);
      lock.lock();
      // The result is stored before underWay_ is cleared, so a woken Take finds it. A fifth result
      // pushes out the first.
      held_.push_back({job.key, std::move(mesh)});
      if (held_.size() > kHeld) held_.pop_front();
      underWay_.reset();
    }
    finished_.notify_all();
  }
}

// Runs on the worker without the lock.
std::optional<NavBakeAhead::Mesh> NavBakeAhead::Produce(const Job& job) {
  TraceSpan span("navigation bake ahead", "bake");
  if (NavBakeCache::enabled())
    if (std::optional<NavBakeCache::Kept> kept = NavBakeCache::Load(job.key)) {
      // Locking here relies on Run having released the mutex, which one thread cannot lock twice.
      std::lock_guard lock(mutex_);
      ++counts_.loads;
      return Mesh{std::move(kept->tile), false};
    }
  try {
    std::string tile = NavMeshBuilder::BakeTile(job.input, job.settings);
    std::lock_guard lock(mutex_);
    ++counts_.bakes;
    return Mesh{std::move(tile), true};
  } catch (const std::exception&) {
    // Not reported here: geometry baked ahead may never be needed. A bake on the frame of this input
    // fails the same way and reports it.
    return std::nullopt;
  }
}

}  // namespace engine
