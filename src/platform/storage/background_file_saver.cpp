/*
 * Callers and one writer thread meet in a map from path to File, guarded by one mutex. Submit
 * fills a file's pending slot and signals wake_; Run takes a due text out, writes it with the
 * mutex released and lets Finish record the result. It then signals settled_, on which Flush
 * waits. Failed text returns to the pending slot unless newer text is there already.
 */
#include "platform/storage/background_file_saver.h"

#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"

namespace engine {

// thread_ is the last member declared, so the mutex, map and flags exist before Run starts using
// them.
BackgroundFileSaver::BackgroundFileSaver(std::chrono::milliseconds retryInterval)
    : retryInterval_(retryInterval), thread_([this] { Run(); }) {}

BackgroundFileSaver::~BackgroundFileSaver() {
  Flush();
  {
    // Setting the flag under the mutex means Run cannot test it, miss the signal and then sleep
    // for good.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// Whether the file is still where it landed with that text's size (not moved aside, removed or cut since).
bool BackgroundFileSaver::StillHolds(const std::string& path, const std::string& text) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && size == text.size();
}

bool BackgroundFileSaver::Submit(const std::string& path, std::string text) {
  bool failing = false;
  {
    std::lock_guard lock(mutex_);
    File& file = files_[path];
    // During a write the landed text is about to be replaced. With "A" landed and "B" being
    // written, a new "A" must be queued, or the file would end up as "B".
    if (!file.writing && file.landed && *file.landed == text && StillHolds(path, *file.landed)) {
      // The file holds this text: whatever newer text waited or failed is superseded by it.
      file.pending.reset();
      file.failure.clear();
      return true;
    }
    file.pending = std::move(text);
    failing = !file.failure.empty();
  }
  wake_.notify_all();
  return !failing;
}

std::map<std::string, BackgroundFileSaver::File>::iterator BackgroundFileSaver::NextDue(
    Clock::time_point now, std::optional<Clock::time_point>& wakeAt) {
  for (auto it = files_.begin(); it != files_.end(); ++it) {
    File& file = it->second;
    if (!file.pending || file.writing) continue;
    // A flush tries every file once more, whatever its retry time.
    bool due = file.failure.empty() || file.triedInFlush < flushTicket_ || now >= file.failedAt + retryInterval_;
    if (due) return it;
    Clock::time_point retry = file.failedAt + retryInterval_;
    // Keeps the earliest retry: with a 1 s interval and failures at 5.0 s and 5.4 s, a call at 5.5
    // s yields 6.0 s.
    if (!wakeAt || retry < *wakeAt) wakeAt = retry;
  }
  return files_.end();
}

void BackgroundFileSaver::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    std::optional<Clock::time_point> wakeAt;
    auto next = NextDue(Clock::now(), wakeAt);
    if (next == files_.end()) {
      // Tested only when nothing is due, so stopping does not skip due text, but text waiting for
      // its retry time is given up.
      if (stopping_) return;
      if (wakeAt)
        wake_.wait_until(lock, *wakeAt);
      else
        wake_.wait(lock);
      continue;
    }
    const std::string path = next->first;
    File& file = next->second;
    std::string text = std::move(*file.pending);
    file.pending.reset();
    file.writing = true;
    // Recorded as the attempt starts. If it runs under ticket 4 and a Flush raises the ticket to
    // 5, a failure is due again at once because 4 < 5.
    file.triedInFlush = flushTicket_;
    lock.unlock();
    std::string reason;
    bool ok = FileIO::TryWriteAllText(path, text, &reason);
    lock.lock();
    Finish(path, file, std::move(text), ok, reason);  // map nodes stay put while unlocked
    settled_.notify_all();
  }
}

void BackgroundFileSaver::Finish(const std::string& path, File& file, std::string text, bool ok,
                                 const std::string& reason) {
  file.writing = false;
  if (ok) {
    ++writes_;
    file.landed = std::move(text);
    if (!file.failure.empty()) Log::Info("saved " + path + " again");
    file.failure.clear();
    return;
  }
  if (file.failure.empty()) Log::Error(reason + "; trying again");  // once per failing streak
  file.failure = reason;
  file.failedAt = Clock::now();
  if (!file.pending) file.pending = std::move(text);  // nothing newer came: keep this one
}

// The caller holds the mutex. Failed text already tried under this ticket counts as settled, so
// Flush returns on a full disk instead of waiting for ever.
bool BackgroundFileSaver::Settled(std::uint64_t ticket) const {
  for (const auto& [path, file] : files_) {
    if (file.writing) return false;
    if (file.pending && file.triedInFlush < ticket) return false;
  }
  return true;
}

bool BackgroundFileSaver::Flush() {
  std::unique_lock lock(mutex_);
  const std::uint64_t ticket = ++flushTicket_;
  wake_.notify_all();
  settled_.wait(lock, [&] { return Settled(ticket); });
  for (const auto& [path, file] : files_)
    if (file.pending) return false;
  return true;
}

std::vector<SaveFailure> BackgroundFileSaver::Failures() const {
  std::lock_guard lock(mutex_);
  std::vector<SaveFailure> failures;
  // The pending slot is empty during a retry, so writing is checked too; otherwise the failure
  // would vanish from the list meanwhile.
  for (const auto& [path, file] : files_)
    if (!file.failure.empty() && (file.pending || file.writing)) failures.push_back({path, file.failure});
  return failures;
}

std::uint64_t BackgroundFileSaver::writeCount() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

}  // namespace engine
