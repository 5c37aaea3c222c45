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

}  // namespace Tovax::HyperCasual
