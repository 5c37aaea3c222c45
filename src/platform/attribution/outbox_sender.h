#pragma once
// The sender thread: delivers the outbox's items to the collector one at a time, oldest first, and
// removes each only after the collector accepted it (any 2xx answer). Passing failures wait as the
// retry policy says; the item stays first in line, so the order never changes. An item the collector
// refuses for good (a 4xx other than 408 and 429, see ClassifyResponse) is dropped with a warning and
// counted in the outbox, so it cannot hold back the items behind it. An item the collector has
// answered for good is never posted again, even if removing it from the outbox failed.
// No game code runs here: attributions the collector reports are handed to `onAttribution`, which
// only queues them for the frame loop.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include "platform/attribution/attribution_config.h"
#include "platform/attribution/item_json.h"

namespace engine::attribution {

struct SenderSettings {
  std::string outboxPath;
  std::string collectorUrl;  // already checked by CollectorAddress::Refusal
  DeliveryContext context;
  RetrySettings retry;
};

class OutboxSender {
 public:
  OutboxSender(SenderSettings settings, std::function<void(const AttributionData&)> onAttribution);
  // Stops the thread; a transfer in progress is abandoned (its item stays in the outbox).
  ~OutboxSender();
  OutboxSender(const OutboxSender&) = delete;
  OutboxSender& operator=(const OutboxSender&) = delete;

  // A new item is in the outbox.
  void Wake();
  // Waits until the outbox is empty or `timeout` has passed; true when empty.
  bool WaitUntilEmpty(std::chrono::milliseconds timeout);
  std::int64_t deliveredCount() const { return delivered_.load(); }

 private:
  void Run();
  void DeliverNext(Outbox& outbox, class HttpPoster& poster, class RetryPolicy& policy);
  void OnAccepted(Outbox& outbox, const OutboxItem& item, long status, const std::string& answer);
  void OnRefused(Outbox& outbox, const OutboxItem& item, long status);
  bool Settle(Outbox& outbox, const OutboxItem& item, long status);
  void ReportFailure(const std::string& reason, std::chrono::milliseconds delay, int failures);
  void NoteAttribution(Outbox& outbox, const std::string& answer);
  void Pause(std::chrono::milliseconds delay);
  bool WaitForWork(std::uint64_t seenGeneration);

  SenderSettings settings_;
  std::function<void(const AttributionData&)> onAttribution_;
  // Items the collector answered for good (id -> status) whose removal failed; sender thread only.
  std::unordered_map<std::string, long> settled_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::uint64_t generation_ = 0;
  bool empty_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<std::int64_t> delivered_{0};
  std::thread thread_;
};

}  // namespace engine::attribution
