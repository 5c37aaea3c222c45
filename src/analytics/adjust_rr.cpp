/*
 * Reads the six retention tokens once at start, hands them with the kit's wrapper to a sender, and
 * passes each frame on to it.
 */
#include "analytics/adjust_rr.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

void AdjustRR::Start() {
  // The tokens are returned by value, so the key set may end with this method.
  std::unique_ptr<Tovax::AdKeys> keys = Tovax::AdKeys::Instantiate();
  std::vector<Tovax::Token> eventKeys{keys->AdjustRR1(), keys->AdjustRR2(), keys->AdjustRR3(),
                                      keys->AdjustRR4(), keys->AdjustRR5(), keys->AdjustRR6()};
  if (!_cpiTestKit)
    engine::Log::Warning("AdjustRR on " + gameObject().path() +
                         ": no CpiTestKit (_cpiTestKit) is set; no retention events are sent");
  // Without a kit the sender gets a null wrapper and stays idle.
  _rrEventSender = std::make_unique<AdjustRetentionRateEventSender>(
      _cpiTestKit ? _cpiTestKit->adjustWrapper() : nullptr, std::move(eventKeys), utcNow);
}

void AdjustRR::Update() {
  if (_rrEventSender) _rrEventSender->Update();
}

VILLAGE_COMPONENT(AdjustRR, fields) {
  fields.Field("_cpiTestKit", &AdjustRR::_cpiTestKit);
}
