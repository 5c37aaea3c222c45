#pragma once
// The kit's only door to the attribution service: starts the SDK with the key set's app token, sends
// the session-start event and an engagement event at a fixed interval of play, reports levels, stage
// clears and land-chunk purchases as token events, forwards the analytics queue's events as one
// generic event with their parameters, forwards purchases and advertising revenue, and keeps the
// install attribution the service reports back.
#include <memory>
#include <optional>
#include <string>

#include "analytics/ad_keys.h"
#include "analytics/adjust_events.h"
#include "analytics/analytics.h"
#include "analytics/attribution_info.h"
#include "analytics/decimal.h"
#include "platform/attribution/attribution_types.h"
#include "platform/scene/component.h"

namespace Tovax::HyperCasual {

class AdjustWrapper : public engine::Component {
 public:
  // The shared record, and the install referrer the game's wrapper also keeps.
  class AttributionInfo : public HyperCasual::AttributionInfo {
   public:
    std::string FbInstallReferrer;

    std::string ToString() const;
  };

  // Authored: game time between engagement events, in seconds.
  float engagementEventInterval = 30;

  // The last attribution the service reported; null until the first report.
  const std::shared_ptr<AttributionInfo>& Attribution() const { return attribution_; }
  bool isStarted() const { return isStarted_; }

  void ManualStart();
  // The engagement clock; once a frame.
  void ManualUpdate();

  void SendEvent(Analytics::Event& data);
  void SendUserProperty(Analytics::UserProperty& data);
  void SendPurchaseEvent(Decimal revenue, const std::string& currencyCode);
  void SendMaxRevenueEvent(double revenue, const std::string& networkName, const std::string& adUnitId,
                           const std::string& placement);
  void OnLevelStart();
  void OnLevelEnd(bool justLooped);
  // A land chunk was bought.
  void SendPurchases(AdjustEventChunk adjust);
  // Stage `index` (1 to 6) was cleared.
  void SendClearStage(int index);
  // Completion callback of an ad-mediation SDK's start: asks for a new tracking-authorization status.
  void OnMaxSdkInitialized();

 private:
  void SendEvent(const Token& token);
  void SendEvent(const engine::attribution::AttributionEvent& event);
  engine::attribution::AttributionEvent GenerateGenericEvent(const std::string& eventName);
  void AddParameter(engine::attribution::AttributionEvent& ev, const Analytics::Param& p);
  void OnAttributionChanged(const engine::attribution::AttributionData& attribution);
  // The key set, or null (with an error log line naming `operation`) before ManualStart().
  const AdKeys* Keys(const char* operation) const;

  std::shared_ptr<AttributionInfo> attribution_;
  bool isStarted_ = false;
  std::unique_ptr<AdKeys> adKeys;
  float time = 0;
};

}  // namespace Tovax::HyperCasual
