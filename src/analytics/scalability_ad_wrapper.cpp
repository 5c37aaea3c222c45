/*
 * Starts the attribution SDK on first use and turns frame time and level calls into tracked
 * events. Start, Update and the reporting calls all pass through EnsureStarted, so whichever comes
 * first does the setup. Events reach the SDK through SendAdjustEvent.
 */
#include "analytics/scalability_ad_wrapper.h"

#include "analytics/attribution_start.h"
#include "analytics/engagement_clock.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace Tovax {

using engine::attribution::AttributionSdk;

void ScalabilityAdWrapper::EnsureStarted() {
  if (state != State::NotStarted) return;
  // Leaves NotStarted first: SendAdjustEvent below calls EnsureStarted again and would otherwise
  // recurse.
  state = State::SdkInitializing;
  adKeys = AdKeys::Instantiate();
  // The callback tests this reference, so a report arriving after the component is destroyed is
  // dropped.
  engine::Ref<ScalabilityAdWrapper> self(this);
  HyperCasual::StartAttributionSdk(*adKeys, gameObject().name,
                                   [self](const engine::attribution::AttributionData& attribution) {
                                     if (self) self->OnAttributionChanged(attribution);
                                   });
  SendAdjustEvent(adKeys->AdjustSessionStartEventToken());
  isStarted_ = true;
  state = State::SdkInitialized;
}

void ScalabilityAdWrapper::Update() {
  EnsureStarted();
  // With interval 30, a time of 29.9 and a 0.2 step send one event and leave 0.1.
  if (HyperCasual::AdvanceEngagementClock(time, engagementEventInterval, engine::Time::deltaTime()))
    SendAdjustEvent(adKeys->AdjustEngagementEventToken());
}

void ScalabilityAdWrapper::SendAdjustEvent(const Token& token) {
  EnsureStarted();
  if (!token || token->empty()) return;
  AttributionSdk::Current().TrackEvent(engine::attribution::AttributionEvent(*token));
}

void ScalabilityAdWrapper::OnLevelStart() {
  // Needed although SendAdjustEvent starts too: its argument dereferences adKeys before that call
  // runs.
  EnsureStarted();
  SendAdjustEvent(adKeys->AdjustLevelStartEventToken());
}

void ScalabilityAdWrapper::OnLevelEnd(bool justLooped) {
  EnsureStarted();
  SendAdjustEvent(adKeys->AdjustLevelEndEventToken());
  if (justLooped) SendAdjustEvent(adKeys->AdjustLevelLoopEventToken());
}

void ScalabilityAdWrapper::OnAttributionChanged(const engine::attribution::AttributionData& attribution) {
  EnsureStarted();
  // A fresh object per report leaves earlier holders' copies unchanged.
  auto info = std::make_shared<AttributionInfo>();
  info->Fill(attribution);
  attribution_ = info;
  engine::Log::Info(attribution_->ToString());
}

VILLAGE_COMPONENT(ScalabilityAdWrapper, fields) {
  fields.Field("engagementEventInterval", &ScalabilityAdWrapper::engagementEventInterval);
}

}  // namespace Tovax
