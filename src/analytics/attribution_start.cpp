/*
 * Builds a production configuration from the key set and starts the attribution SDK with it. The
 * cost flag, the change callback and the pump are all in place before Start, so an early report
 * already has its way back to game code.
 */
#include "analytics/attribution_start.h"

#include "platform/attribution/attribution_pump.h"
#include "platform/loop/engine.h"

namespace Tovax::HyperCasual {

void StartAttributionSdk(const AdKeys& keys, const std::string& owner, AttributionChanged onChanged) {
  engine::attribution::AttributionConfig config(keys.AdjustAppToken().value_or(""),
                                                engine::attribution::Environment::Production);
  config.SetNeedsCost(true);
  config.SetAttributionChangedDelegate(std::move(onChanged), owner);
  // Callbacks reach game code only through the pump of the running engine.
  if (engine::Engine* running = engine::Engine::CurrentOrNull())
    running->System<engine::attribution::AttributionPump>();
  // Start runs even when no engine is current; just the pump is skipped then.
  engine::attribution::AttributionSdk::Current().Start(config);
}

}  // namespace Tovax::HyperCasual
