#pragma once
// Our attribution SDK: every tracked item goes into the durable outbox first; a sender thread delivers
// the outbox to the configured collector. Without a collector, or with one that is refused, items
// stay in the outbox and nothing leaves the machine. App tokens, event tokens and payloads are never
// written to the log.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/attribution/attribution_sdk.h"
#include "platform/attribution/outbox.h"
#include "platform/storage/key_value_store.h"

namespace engine::attribution {

class OutboxSender;

class AttributionClient : public AttributionSdk {
 public:
  using AuthorizationSource = std::function<TrackingAuthorization()>;

  // `store` keeps the device identifier. `authorization` answers the tracking-authorization question;
  // by default Authorized (desktop systems have no such prompt).
  AttributionClient(std::string outboxPath, engine::KeyValueStore& store,
                    AuthorizationSource authorization = {});
  ~AttributionClient() override;

  void Start(const AttributionConfig& config) override;
  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AdRevenue& adRevenue) override;
  std::string GetAdid() override;
  void CheckForNewAttStatus() override;
  void Pump() override;

  bool started() const { return config_.has_value(); }
  // True while a sender delivers to a collector.
  bool delivering() const { return sender_ != nullptr; }
  std::int64_t PendingCount() { return outbox_.Count(); }
  // Tracked items the outbox could not take (a full disk): they wait here, in order, and are written
  // before any newer item once the outbox takes writes again (tried at most once a second).
  std::size_t WaitingCount() const { return waiting_.size(); }
  static constexpr std::size_t kMaxWaiting = 10000;
  // Waits until every item has been delivered (false after `timeout`, or when nothing is delivering).
  bool WaitUntilDelivered(std::chrono::milliseconds timeout);
  Outbox& outbox() { return outbox_; }

  static std::string DefaultOutboxPath();
  // The outbox file inside a data folder.
  static std::string OutboxPathIn(const std::string& folder);

 private:
  void Store(const std::string& kind, const std::string& payload);
  // Writes waiting items to the outbox, oldest first; false when some still wait.
  bool StoreWaiting();
  void StartSender();
  void QueueAttribution(const AttributionData& attribution);

  Outbox outbox_;
  engine::KeyValueStore& store_;
  AuthorizationSource authorization_;
  std::optional<std::string> deviceId_;
  std::optional<AttributionConfig> config_;
  std::unique_ptr<OutboxSender> sender_;

  struct WaitingItem {
    std::string kind;
    std::string payload;
  };
  std::deque<WaitingItem> waiting_;
  std::chrono::steady_clock::time_point nextStoreTry_{};

  std::mutex pendingMutex_;
  std::deque<AttributionData> pendingAttributions_;
};

}  // namespace engine::attribution
