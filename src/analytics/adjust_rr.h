#pragma once
// Sends the retention-rate events through the CPI test kit's attribution wrapper: creates the sender at
// start with the key set's six retention tokens and gives it a chance every frame.
#include <memory>

#include "analytics/adjust_retention_rate_event_sender.h"
#include "analytics/cpi_test_kit.h"
#include "platform/scene/component.h"

class AdjustRR : public engine::Component {
 public:
  // Authored: the kit whose attribution wrapper is used.
  engine::Ref<Tovax::HyperCasual::CpiTestKit> _cpiTestKit;
  // The clock the sender reads (the system's UTC clock unless replaced before start).
  AdjustRetentionRateEventSender::UtcClock utcNow;

  void Start() override;
  void Update() override;

 private:
  std::unique_ptr<AdjustRetentionRateEventSender> _rrEventSender;
};
