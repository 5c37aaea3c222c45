#pragma once
// The attribution service as the game sees it: start with a configuration, track events and
// advertising revenue, read the device identifier, check the tracking authorization, and receive the
// install attribution. Pump() hands attribution callbacks to the frame loop; the frame calls it.
#include <chrono>
#include <string>

#include "platform/attribution/attribution_config.h"
#include "platform/attribution/attribution_types.h"

namespace engine::attribution {

class AttributionSdk {
 public:
  virtual ~AttributionSdk() = default;

  // Once per run; a second start is ignored with a warning.
  virtual void Start(const AttributionConfig& config) = 0;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AdRevenue& adRevenue) = 0;
  // The device identifier, generated on first use and kept across runs.
  virtual std::string GetAdid() = 0;
  // Asks the platform for the tracking-authorization status and reports it when it changed.
  virtual void CheckForNewAttStatus() = 0;
  // Runs pending attribution callbacks; frame loop only.
  virtual void Pump() = 0;

  // The SDK the game uses: the one set with SetCurrent, else the process's own client on the data
  // folder's outbox (created on first use).
  static AttributionSdk& Current();
  // Replaces the current SDK (tests); null goes back to the default client.
  static void SetCurrent(AttributionSdk* sdk);
  // Closes the default client; the next Current() opens a new one. A delivering sender first gets up to
  // `grace` to empty the outbox (what is left waits for the next run).
  static void ResetDefault(std::chrono::milliseconds grace = std::chrono::milliseconds(0));
};

}  // namespace engine::attribution
