/*
 * Lands handed-over save units on a writer thread, so that committing one does not wait for its
 * disk write. Commit merges into pending_ and signals wake_; Run moves that batch out, writes it
 * with mutex_ released, and has Finish record the outcome before settled_ wakes a waiting Flush.
 * Everything both threads touch is guarded by mutex_, while landed_ belongs to the writer thread
 * alone. Flush tickets tell the thread that an attempt is wanted now, even during the pause after
 * a failure.
 */
#include "platform/storage/background_file_saver.h"

#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/save_journal.h"

namespace engine {

// thread_ is the last member declared, so all the state Run reads is already built when the thread
// starts.
BackgroundFileSaver::BackgroundFileSaver(std::chrono::milliseconds retryInterval)
    : retryInterval_(retryInterval), thread_([this] { Run(); }) {}

// The flush gives a failing batch one more attempt. Run then returns even if that attempt failed,
// so a disk that refuses writes cannot block the join forever.
BackgroundFileSaver::~BackgroundFileSaver() {
  Flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool BackgroundFileSaver::Commit(SaveBatch batch, std::uint64_t unit) {
  bool failing = false;
  {
    std::lock_guard lock(mutex_);
    // The answer reflects earlier failures only; the batch is merged and will be tried whatever it
    // is.
    for (const std::string& target : batch.Targets()) failing = failing || failures_.count(target) > 0;
    pending_.Merge(batch);
    pendingUnit_ = unit;
  }
  wake_.notify_all();
  return !failing;
}

bool BackgroundFileSaver::Failing(const std::string& target) const {
  std::lock_guard lock(mutex_);
  return failures_.count(target) > 0;
}

// Needs mutex_ held. With a 1 s interval and a failure at t=10 s, units arriving at 10.2 s wait
// until 11 s too, unless a flush raises flushTicket_ above triedInFlush_.
bool BackgroundFileSaver::Due(Clock::time_point now) const {
  if (pending_.empty() || writing_) return false;
  // A flush tries once more, whatever the retry time.
  return failures_.empty() || triedInFlush_ < flushTicket_ || now >= failedAt_ + retryInterval_;
}

// A file without an entry in landed_, such as one saved for the first time in this run, is kept in
// the batch. Key-value store changes are not filtered.
void BackgroundFileSaver::DropUnchanged(SaveBatch& batch) const {
  for (auto it = batch.files.begin(); it != batch.files.end();) {
    auto landed = landed_.find(it->first);
    std::error_code error;
    // Still where it landed with that text's size (not moved aside, removed or cut since).
    const bool holds = landed != landed_.end() && landed->second == it->second &&
                       std::filesystem::file_size(it->first, error) == it->second.size() && !error;
    it = holds ? batch.files.erase(it) : std::next(it);
  }
}

void BackgroundFileSaver::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (!Due(Clock::now())) {
      // After stopping_ is set, leftovers count as done once the latest flush ticket has been
      // tried.
      if (stopping_ && !writing_ && (pending_.empty() || triedInFlush_ >= flushTicket_)) return;
      if (!failures_.empty() && !pending_.empty())
        wake_.wait_until(lock, failedAt_ + retryInterval_);
      else
        wake_.wait(lock);
      continue;
    }
    SaveBatch batch = std::move(pending_);
    // A moved-from batch has no guaranteed content, so a fresh one makes sure Commit merges into
    // an empty batch.
    pending_ = SaveBatch();
    const std::uint64_t unit = pendingUnit_;
    writing_ = true;
    // Taken before the write starts: a Flush called during it gets a higher ticket, so if this
    // attempt fails, that Flush still gets one of its own.
    triedInFlush_ = flushTicket_;
    lock.unlock();
    DropUnchanged(batch);
    std::map<std::string, std::string> failures;
    const bool wrote = !batch.empty();
    const bool ok = !wrote || SaveJournal::Land(batch, failures);
    if (ok) {
      for (const auto& [path, text] : batch.files) landed_[path] = text;
      // Reports only the newest number merged into the batch: units 4, 5 and 6 landing together
      // are announced as 6. This runs without mutex_, and also when every text was unchanged.
      Landed(unit);
    }
    lock.lock();
    Finish(std::move(batch), unit, ok, wrote, std::move(failures));
    settled_.notify_all();
  }
}

// Called with mutex_ held. Comparing the old and new failure maps finds the targets that began
// failing and those that recovered.
void BackgroundFileSaver::Finish(SaveBatch batch, std::uint64_t unit, bool ok, bool wrote,
                                 std::map<std::string, std::string> failures) {
  writing_ = false;
  for (const auto& [target, reason] : failures)
    if (!failures_.count(target)) Log::Error(reason + "; trying again");  // once per failing streak
  for (const auto& [target, reason] : failures_)
    if (!failures.count(target)) Log::Info("saved " + target + " again");
  failures_ = std::move(failures);
  if (ok) {
    if (wrote) ++writes_;
    return;
  }
  failedAt_ = Clock::now();
  // Newer units came meanwhile: they go on top of the failed one, which waits with them.
  batch.Merge(pending_);
  pending_ = std::move(batch);
  // If unit 7 failed while 8 was arriving, the merged batch carries 8; if nothing arrived, it
  // keeps 7.
  pendingUnit_ = std::max(pendingUnit_, unit);
}

bool BackgroundFileSaver::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++flushTicket_;
  wake_.notify_all();
  settled_.wait(lock, [&] { return !writing_ && (pending_.empty() || triedInFlush_ >= ticket); });
  return pending_.empty();
}

std::vector<SaveFailure> BackgroundFileSaver::Failures() const {
  std::lock_guard lock(mutex_);
  std::vector<SaveFailure> failures;
  for (const auto& [target, reason] : failures_) failures.push_back({target, reason});
  return failures;
}

std::uint64_t BackgroundFileSaver::writeCount() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

}  // namespace engine
