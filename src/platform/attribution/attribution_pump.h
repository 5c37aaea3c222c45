#pragma once
// Hands the attribution SDK's callbacks to the frame loop: once a frame, before the components'
// Update, the current SDK runs what its sender thread queued.
#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine_system.h"

namespace engine::attribution {

class AttributionPump : public EngineSystem {
 public:
  void OnBeforeUpdate() override { AttributionSdk::Current().Pump(); }
};

}  // namespace engine::attribution
