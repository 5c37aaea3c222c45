#pragma once
// A FileSaver with a writer thread: Submit only stores the text (the newest text of a file replaces
// one not yet written) and wakes the thread, which writes atomically (temporary file, fsync, rename).
// A failed write keeps its text and is tried again every `retryInterval` until it lands or a newer
// text comes. A text the file holds already (the last one that landed) is not written again, so an
// unchanged state saved at a stop costs no wait. Flush() waits for the thread; the destructor flushes,
// then stops it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/storage/file_saver.h"

namespace engine {

class BackgroundFileSaver : public FileSaver {
 public:
  explicit BackgroundFileSaver(std::chrono::milliseconds retryInterval = std::chrono::seconds(1));
  ~BackgroundFileSaver() override;
  BackgroundFileSaver(const BackgroundFileSaver&) = delete;
  BackgroundFileSaver& operator=(const BackgroundFileSaver&) = delete;

  bool Submit(const std::string& path, std::string text) override;
  bool Flush() override;
  std::vector<SaveFailure> Failures() const override;

  // Writes done so far (texts that replaced an unwritten one are never written).
  std::uint64_t writeCount() const;

 private:
  struct File {
    std::optional<std::string> pending;
    std::optional<std::string> landed;  // what the file holds since the last write that landed
    bool writing = false;
    std::string failure;  // reason of the last failed write; empty once a write landed
    std::chrono::steady_clock::time_point failedAt{};
    std::uint64_t triedInFlush = 0;  // the flush ticket of the last attempt
  };
  using Clock = std::chrono::steady_clock;

  static bool StillHolds(const std::string& path, const std::string& text);
  void Run();
  // The next file to write now, or nothing; `wakeAt` gets the time of the next retry, if any.
  std::map<std::string, File>::iterator NextDue(Clock::time_point now, std::optional<Clock::time_point>& wakeAt);
  void Finish(const std::string& path, File& file, std::string text, bool ok, const std::string& reason);
  bool Settled(std::uint64_t ticket) const;

  const std::chrono::milliseconds retryInterval_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable settled_;
  std::map<std::string, File> files_;
  std::uint64_t flushTicket_ = 0;
  std::uint64_t writes_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine
