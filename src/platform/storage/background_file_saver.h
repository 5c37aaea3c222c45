#pragma once
// A FileSaver with a writer thread: Commit only merges the unit into the one waiting (newer texts and
// changes win, and the merged unit is as whole as its parts) and wakes the thread, which lands it
// (SaveJournal: atomically per file, whole across files and stores). A unit that failed is kept, merged
// with newer ones, and tried again every `retryInterval` until it lands. A text a file holds already
// (the last one that landed) is not written again, so an unchanged state saved at a stop costs no
// wait. Flush() waits for the thread; the destructor flushes, then stops it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "platform/storage/file_saver.h"

namespace engine {

class BackgroundFileSaver : public FileSaver {
 public:
  explicit BackgroundFileSaver(std::chrono::milliseconds retryInterval = std::chrono::seconds(1));
  ~BackgroundFileSaver() override;
  BackgroundFileSaver(const BackgroundFileSaver&) = delete;
  BackgroundFileSaver& operator=(const BackgroundFileSaver&) = delete;

  bool Flush() override;
  std::vector<SaveFailure> Failures() const override;

  // Units written so far (units merged into a waiting one count once; an unchanged text is no write).
  std::uint64_t writeCount() const;

 protected:
  bool Commit(SaveBatch batch, std::uint64_t unit) override;
  bool Failing(const std::string& target) const override;

 private:
  using Clock = std::chrono::steady_clock;

  void Run();
  bool Due(Clock::time_point now) const;
  // Leaves out of `batch` the files that hold its text already (only the writer thread reads landed_).
  void DropUnchanged(SaveBatch& batch) const;
  void Finish(SaveBatch batch, std::uint64_t unit, bool ok, bool wrote,
              std::map<std::string, std::string> failures);

  const std::chrono::milliseconds retryInterval_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  SaveBatch pending_;
  std::uint64_t pendingUnit_ = 0;
  bool writing_ = false;
  std::map<std::string, std::string> failures_;  // target -> reason of its last failed write
  Clock::time_point failedAt_{};
  std::uint64_t flushTicket_ = 0;
  std::uint64_t triedInFlush_ = 0;  // the flush ticket of the last attempt
  std::uint64_t writes_ = 0;
  bool stopping_ = false;
  std::map<std::string, std::string> landed_;  // what each file holds since its last write that landed
  std::thread thread_;
};

}  // namespace engine
