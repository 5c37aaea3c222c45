#pragma once
// What the SDK is started with. The collector address is where tracked items are delivered; without
// one, items stay in the outbox and nothing leaves the machine.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/attribution/attribution_types.h"

namespace engine::attribution {

// Delivery pacing: exponential backoff with jitter between failed attempts.
struct RetrySettings {
  std::chrono::milliseconds initialDelay{500};
  std::chrono::milliseconds maximumDelay{60'000};
  // Longest wait a collector's Retry-After may impose.
  std::chrono::milliseconds maximumRetryAfter{3'600'000};
  std::chrono::milliseconds requestTimeout{10'000};
};

struct AttributionConfig {
  AttributionConfig(std::string appToken, Environment environment);

  // Asks the service to include cost data in attribution reports.
  void SetNeedsCost(bool needsCost) { needsCost_ = needsCost; }
  // The attribution-changed callback, addressed to a scene object by name; it runs on the frame loop
  // from AttributionClient::Pump().
  void SetAttributionChangedDelegate(std::function<void(const AttributionData&)> callback,
                                     std::string targetObjectName);

  std::string appToken;
  Environment environment;
  bool needsCost() const { return needsCost_; }
  const std::function<void(const AttributionData&)>& attributionChanged() const {
    return attributionChanged_;
  }
  const std::string& callbackTargetName() const { return callbackTargetName_; }

  // Defaults to CollectorAddress::Default() (the app's setting or the VILLAGE_COLLECTOR_URL variable).
  std::optional<std::string> collectorUrl;
  RetrySettings retry;

 private:
  bool needsCost_ = false;
  std::function<void(const AttributionData&)> attributionChanged_;
  std::string callbackTargetName_;
};

}  // namespace engine::attribution
