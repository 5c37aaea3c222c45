#pragma once
// Starting the attribution SDK the way both wrappers do: the key set's app token in production, cost
// data requested, attribution changes handed back on the frame loop, the session-start event next.
#include <functional>
#include <string>

#include "analytics/ad_keys.h"
#include "platform/attribution/attribution_sdk.h"

namespace Tovax::HyperCasual {

using AttributionChanged = std::function<void(const engine::attribution::AttributionData&)>;

// `owner` names the wrapper's object in the SDK's callback bookkeeping.
void StartAttributionSdk(const AdKeys& keys, const std::string& owner, AttributionChanged onChanged);

// Copies what the SDK reported into a wrapper's attribution record (both wrappers' records have
// these members; the game's also keeps the install referrer).
template <class Info>
void FillAttributionInfo(const engine::attribution::AttributionData& attribution, Info& info) {
  info.AdId = attribution.adid;
  info.Network = attribution.network;
  info.AdGroup = attribution.adgroup;
  info.Campaign = attribution.campaign;
  info.Creative = attribution.creative;
  info.ClickLabel = attribution.clickLabel;
  info.TrackerName = attribution.trackerName;
  info.TrackerToken = attribution.trackerToken;
  info.CostType = attribution.costType;
  info.CostAmount = attribution.costAmount;
  info.CostCurrency = attribution.costCurrency;
}

}  // namespace Tovax::HyperCasual
