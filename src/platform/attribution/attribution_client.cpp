/*
 * Records tracked items and gets them to a collector without holding up the caller. Each item
 * passes through Store into the outbox, or into a queue in memory while the outbox refuses writes,
 * and a sender created by Start delivers from the outbox file. Attributions come back the other
 * way: the sender's callback queues them and Pump runs the game's callback. Only that queue has a
 * lock, so the tracking calls, Start and Pump belong on one thread.
 */
#include "platform/attribution/attribution_client.h"

#include "platform/attribution/collector_address.h"
#include "platform/attribution/device_id.h"
#include "platform/attribution/item_json.h"
#include "platform/attribution/outbox_sender.h"
#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace engine::attribution {
namespace {

constexpr const char* kAuthorizationStateKey = "tracking_authorization";

}  // namespace

AttributionClient::AttributionClient(std::string outboxPath, engine::KeyValueStore& store,
                                     AuthorizationSource authorization)
    : outbox_(std::move(outboxPath)), store_(store), authorization_(std::move(authorization)) {
  // An empty std::function throws when called, so CheckForNewAttStatus relies on this default.
  if (!authorization_) authorization_ = [] { return TrackingAuthorization::Authorized; };
}

// Members are destroyed in reverse order of declaration, so without the explicit reset the
// attribution queue and its mutex would be gone before the sender that uses them.
AttributionClient::~AttributionClient() {
  // The sender thread may still hand over an attribution: stop it while the queue it uses exists.
  sender_.reset();
  // A last try that ignores the one-second pacing of Pump, since the waiting items exist only in
  // memory.
  if (!StoreWaiting())
    Log::Error("attribution SDK: " + std::to_string(waiting_.size()) +
               " tracked items could not be written to " + outbox_.path() + " and are lost");
}

std::string AttributionClient::DefaultOutboxPath() {
  return OutboxPathIn(DataFolder::Path());
}

std::string AttributionClient::OutboxPathIn(const std::string& folder) {
  return folder + "/attribution_outbox.sqlite";
}

// The configuration is kept before it is checked, so a start whose collector is refused still
// counts as started and can't be repeated with another address. Each early return leaves sender_
// null, which is what delivering() reports.
void AttributionClient::Start(const AttributionConfig& config) {
  if (config_) {
    Log::Warning("attribution SDK: already started; the second start is ignored");
    return;
  }
  config_ = config;
  // Stored ahead of the checks, so the session is recorded even when nothing can be delivered in
  // this run.
  Store("session", ItemJson::SessionPayload(GetAdid(), config.environment, config.needsCost()));
  if (config.appToken.empty()) {
    Log::Error("attribution SDK: started without an app token; tracked items stay in the outbox");
    return;
  }
  if (!config.collectorUrl) {
    Log::Info("attribution SDK: no collector configured; tracked items stay in the outbox " + outbox_.path());
    return;
  }
  if (std::string refusal = CollectorAddress::Refusal(*config.collectorUrl); !refusal.empty()) {
    Log::Error("attribution SDK: collector " + CollectorAddress::Redacted(*config.collectorUrl) +
               " refused: " + refusal + "; tracked items stay in the outbox");
    return;
  }
  // A refused proxy stops delivery altogether instead of falling back to a direct connection.
  if (std::optional<std::string> proxy = CollectorAddress::Proxy()) {
    if (std::string refusal = CollectorAddress::ProxyRefusal(*proxy); !refusal.empty()) {
      Log::Error("attribution SDK: proxy " + CollectorAddress::Redacted(*proxy) + " refused: " + refusal +
                 "; tracked items stay in the outbox");
      return;
    }
  }
  StartSender();
}

// Needs config_ with a collector URL, which Start has checked; both are dereferenced here without
// a test. The callback captures this, so the sender must not outlive the client.
void AttributionClient::StartSender() {
  SenderSettings settings{outbox_.path(), *config_->collectorUrl,
                          DeliveryContext{config_->appToken, config_->environment}, config_->retry};
  sender_ = std::make_unique<OutboxSender>(std::move(settings),
                                           [this](const AttributionData& a) { QueueAttribution(a); });
  Log::Info("attribution SDK: delivering to " + CollectorAddress::Redacted(*config_->collectorUrl));
}

// Works before Start too: the item is stored and there is just no sender to wake yet.
void AttributionClient::TrackEvent(const AttributionEvent& event) {
  if (event.token().empty()) {
    Log::Warning("attribution SDK: an event without a token is ignored");
    return;
  }
  Store("event", ItemJson::EventPayload(GetAdid(), event));
}

void AttributionClient::TrackAdRevenue(const AdRevenue& adRevenue) {
  if (adRevenue.source().empty()) {
    Log::Warning("attribution SDK: advertising revenue without a source is ignored");
    return;
  }
  Store("ad_revenue", ItemJson::AdRevenuePayload(GetAdid(), adRevenue));
}

std::string AttributionClient::GetAdid() {
  if (!deviceId_) deviceId_ = DeviceId::GetOrCreate(store_);
  return *deviceId_;
}

// The last status is kept in the outbox as its number in text. If "0" is stored and the platform
// answers Authorized, "3" replaces it and an item is stored; the next call finds "3" and returns
// without a report.
void AttributionClient::CheckForNewAttStatus() {
  TrackingAuthorization status = authorization_();
  std::string code = std::to_string(static_cast<int>(status));
  if (outbox_.ReadState(kAuthorizationStateKey) == code) return;
  outbox_.WriteState(kAuthorizationStateKey, code);
  Store("tracking_authorization", ItemJson::AuthorizationPayload(GetAdid(), status));
}

void AttributionClient::Pump() {
  if (!waiting_.empty() && std::chrono::steady_clock::now() >= nextStoreTry_) {
    // Set before the attempt, so a failed one also waits a second. The initial value is the
    // clock's epoch, which lets the first retry run at once.
    nextStoreTry_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    if (StoreWaiting()) {
      Log::Info("attribution SDK: the waiting tracked items are in the outbox " + outbox_.path() + " now");
      if (sender_) sender_->Wake();
    }
  }
  std::deque<AttributionData> ready;
  {
    // Only the swap happens under the lock. The callbacks run after it is released, so a slow one
    // doesn't block the sender's thread in QueueAttribution.
    std::lock_guard lock(pendingMutex_);
    ready.swap(pendingAttributions_);
  }
  // Attributions taken from the queue above are dropped when no callback is configured.
  if (!config_ || !config_->attributionChanged()) return;
  for (const AttributionData& attribution : ready) config_->attributionChanged()(attribution);
}

bool AttributionClient::WaitUntilDelivered(std::chrono::milliseconds timeout) {
  return sender_ && sender_->WaitUntilEmpty(timeout);
}

void AttributionClient::Store(const std::string& kind, const std::string& payload) {
  // Newer items never overtake waiting ones.
  if (waiting_.empty() && outbox_.Add(kind, payload)) {
    if (sender_) sender_->Wake();
    return;
  }
  // Only the item that starts the queue logs this, so a long outage gives one warning rather than
  // one for each item.
  if (waiting_.empty())
    Log::Warning("attribution SDK: the outbox " + outbox_.path() +
                 " cannot be written; tracked items wait in memory until it can");
  // Bounds the memory used: with 10000 items waiting, the next one pushes out the oldest and the
  // count stays at 10000.
  if (waiting_.size() >= kMaxWaiting) {
    waiting_.pop_front();
    Log::Error("attribution SDK: more than " + std::to_string(kMaxWaiting) +
               " tracked items wait; the oldest is dropped");
  }
  waiting_.push_back({kind, payload});
}

// An item leaves the queue only after the outbox has taken it, so a failure keeps it at the front
// and the order holds for the next try.
bool AttributionClient::StoreWaiting() {
  while (!waiting_.empty()) {
    if (!outbox_.Add(waiting_.front().kind, waiting_.front().payload)) return false;
    waiting_.pop_front();
  }
  return true;
}

// Runs on the sender's thread, so it touches nothing but the locked queue.
void AttributionClient::QueueAttribution(const AttributionData& attribution) {
  std::lock_guard lock(pendingMutex_);
  pendingAttributions_.push_back(attribution);
}

}  // namespace engine::attribution
