/*
 * Builds the start configuration, filling in the collector address from the process-wide default.
 */
#include "platform/attribution/attribution_config.h"

#include "platform/attribution/collector_address.h"

namespace engine::attribution {

// Any value other than Production reads as "sandbox".
const char* EnvironmentName(Environment environment) {
  return environment == Environment::Production ? "production" : "sandbox";
}

// The default address is read here, once: a later CollectorAddress::SetDefault does not reach
// existing configurations, though collectorUrl can still be assigned before Start.
AttributionConfig::AttributionConfig(std::string appToken, Environment environment)
    : appToken(std::move(appToken)), environment(environment), collectorUrl(CollectorAddress::Default()) {}

void AttributionConfig::SetAttributionChangedDelegate(std::function<void(const AttributionData&)> callback,
                                                      std::string targetObjectName) {
  attributionChanged_ = std::move(callback);
  callbackTargetName_ = std::move(targetObjectName);
}

}  // namespace engine::attribution
