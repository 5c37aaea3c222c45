/*
 * Turns game happenings into calls on the shared AttributionSdk. ManualStart creates the key set
 * and starts the SDK; until then Keys returns null and the reporting methods that need a token
 * stop there. Level, stage and chunk reports look up a token of their own, while analytics events
 * and user properties share one generic token and are told apart by an "event_name" parameter.
 * Advertising revenue and the tracking-status request go to the SDK without consulting the keys.
 * In the other direction, the SDK's attribution callback replaces the stored record.
 */
#include "analytics/adjust_wrapper.h"

#include "analytics/attribution_start.h"
#include "analytics/engagement_clock.h"
#include "analytics/number_text.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace Tovax::HyperCasual {

using engine::attribution::AdRevenue;
using engine::attribution::AttributionEvent;
using engine::attribution::AttributionSdk;

std::string AdjustWrapper::AttributionInfo::ToString() const {
  // The qualified call reaches the base record's text; an unqualified ToString() would call this
  // method again without end.
  return HyperCasual::AttributionInfo::ToString() + AttributionLine("FbInstallReferrer", FbInstallReferrer);
}

void AdjustWrapper::ManualStart() {
  // The keys must exist before the SDK start and the session event below, which both read them.
  adKeys = AdKeys::Instantiate();
  // The callback can come long after this call, so it holds a Ref and tests it instead of
  // capturing a bare `this`.
  engine::Ref<AdjustWrapper> self(this);
  StartAttributionSdk(*adKeys, gameObject().name,
                      [self](const engine::attribution::AttributionData& attribution) {
                        if (self) self->OnAttributionChanged(attribution);
                      });
  SendEvent(adKeys->AdjustSessionStartEventToken());
  // Set last, so whoever polls isStarted() sees true only after the session-start event has been
  // submitted.
  isStarted_ = true;
}

void AdjustWrapper::ManualUpdate() {
  const AdKeys* keys = Keys("ManualUpdate");
  if (!keys) return;
  if (AdvanceEngagementClock(time, engagementEventInterval, engine::Time::deltaTime()))
    SendEvent(keys->AdjustEngagementEventToken());
}

void AdjustWrapper::SendEvent(const Token& token) {
  // A key that is absent or "" switches its event off silently, so callers pass tokens on
  // unchecked.
  if (!token || token->empty()) return;
  SendEvent(AttributionEvent(*token));
}

void AdjustWrapper::SendEvent(const AttributionEvent& event) {
  AttributionSdk::Current().TrackEvent(event);
}

void AdjustWrapper::OnLevelStart() {
  if (const AdKeys* keys = Keys("OnLevelStart")) SendEvent(keys->AdjustLevelStartEventToken());
}

void AdjustWrapper::OnLevelEnd(bool justLooped) {
  const AdKeys* keys = Keys("OnLevelEnd");
  if (!keys) return;
  SendEvent(keys->AdjustLevelEndEventToken());
  // A level end that also closes a loop sends two events, the end first.
  if (justLooped) SendEvent(keys->AdjustLevelLoopEventToken());
}

void AdjustWrapper::SendPurchases(AdjustEventChunk adjust) {
  const AdKeys* keys = Keys("SendPurchases");
  if (!keys) return;
  // A null property means the chunk has no milestone token and is logged below. A property whose
  // key is merely absent from the key set still takes this branch and sends nothing, without a log
  // line.
  if (TokenProperty property = ChunkTokenProperty(adjust)) {
    SendEvent((keys->*property)());
    return;
  }
  // A value outside the enumeration has no name and is logged as its number, for example 42 as
  // "42".
  std::string name = EnumName(adjust).value_or(std::to_string(static_cast<int>(adjust)));
  engine::Log::Info(name + "はありません");
}

void AdjustWrapper::SendClearStage(int index) {
  const AdKeys* keys = Keys("SendClearStage");
  if (!keys) return;
  static constexpr TokenProperty stages[] = {&AdKeys::AdjustClearStage1, &AdKeys::AdjustClearStage2,
                                             &AdKeys::AdjustClearStage3, &AdKeys::AdjustClearStage4,
                                             &AdKeys::AdjustClearStage5, &AdKeys::AdjustClearStage6};
  // The index counts from 1, unlike AdjustEventStage, where ClearStage1 is 0. Index 3 reads
  // stages[2], the token of stage 3; 0 and 7 are logged and send nothing.
  if (index < 1 || index > 6) {
    engine::Log::Info(std::to_string(index) + "はありません");
    return;
  }
  SendEvent((keys->*stages[index - 1])());
}

// Reads adKeys directly, so callers must have passed the Keys check first.
AttributionEvent AdjustWrapper::GenerateGenericEvent(const std::string& eventName) {
  AttributionEvent ev(adKeys->AdjustGenericEventToken().value_or(""));
  ev.AddCallbackParameter("event_name", eventName);
  ev.AddCallbackParameter("adid", AttributionSdk::Current().GetAdid());
  return ev;
}

void AdjustWrapper::AddParameter(AttributionEvent& ev, const Analytics::Param& p) {
  std::optional<std::string> name;
  switch (p.Type()) {
    case Analytics::ParamType::LevelName:
      name = "level_name";
      break;
    case Analytics::ParamType::Index:
      name = "index";
      break;
    case Analytics::ParamType::Custom:
      name = p.CustomName();
      break;
  }
  // A parameter without a name is dropped, whereas a missing string value is still sent, as empty
  // text.
  if (!name || name->empty()) return;
  std::optional<std::string> value;
  switch (p.ValueType()) {
    case Analytics::ValueType::Int:
      value = std::to_string(p.IntValue());
      break;
    case Analytics::ValueType::Float:
      value = FormatF18(p.FloatValue());
      break;
    case Analytics::ValueType::String:
      value = p.StringValue();
      break;
  }
  ev.AddCallbackParameter(*name, value.value_or(""));
}

void AdjustWrapper::SendEvent(Analytics::Event& data) {
  if (!Keys("SendEvent")) return;
  std::string name;
  switch (data.Type()) {
    case Analytics::EventType::AppOpen:
      name = "app_open";
      break;
    case Analytics::EventType::LevelStart:
      name = "level_start";
      break;
    case Analytics::EventType::LevelEnd:
      name = "level_end";
      break;
    case Analytics::EventType::Custom:
      name = data.CustomName().value_or("");
      break;
  }
  AttributionEvent ev = GenerateGenericEvent(name);
  for (const Analytics::Param& p : data.Parameters()) AddParameter(ev, p);
  SendEvent(ev);
}

void AdjustWrapper::SendUserProperty(Analytics::UserProperty& data) {
  if (!Keys("SendUserProperty")) return;
  AttributionEvent ev = GenerateGenericEvent("user_properties");
  for (const auto& [key, value] : data.Pairs) ev.AddCallbackParameter(key, value);
  SendEvent(ev);
}

void AdjustWrapper::SendPurchaseEvent(Decimal revenue, const std::string& currencyCode) {
  const AdKeys* keys = Keys("SendPurchaseEvent");
  if (!keys) return;
  AttributionEvent ev(keys->AdjustPurchaseEventToken().value_or(""));
  ev.SetRevenue(revenue.ToDouble(), currencyCode);
  SendEvent(ev);
}

void AdjustWrapper::SendMaxRevenueEvent(double revenue, const std::string& networkName,
                                        const std::string& adUnitId, const std::string& placement) {
  AdRevenue record("applovin_max_sdk");
  record.SetRevenue(revenue, "USD");
  record.SetAdRevenueNetwork(networkName);
  record.SetAdRevenueUnit(adUnitId);
  record.SetAdRevenuePlacement(placement);
  AttributionSdk::Current().TrackAdRevenue(record);
}

void AdjustWrapper::OnMaxSdkInitialized() {
  AttributionSdk::Current().CheckForNewAttStatus();
}

void AdjustWrapper::OnAttributionChanged(const engine::attribution::AttributionData& attribution) {
  // A fresh record is made for each report, so a shared pointer copied from Attribution() earlier
  // keeps its old contents.
  auto info = std::make_shared<AttributionInfo>();
  info->Fill(attribution);
  info->FbInstallReferrer = attribution.fbInstallReferrer;
  attribution_ = info;
  engine::Log::Info(attribution_->ToString());
}

// The log line is written on each call, so running ManualUpdate before ManualStart logs once a
// frame.
const AdKeys* AdjustWrapper::Keys(const char* operation) const {
  if (!adKeys)
    engine::Log::Error(std::string("AdjustWrapper.") + operation +
                       ": called before ManualStart(); nothing sent");
  return adKeys.get();
}

VILLAGE_COMPONENT(AdjustWrapper, fields) {
  fields.Field("engagementEventInterval", &AdjustWrapper::engagementEventInterval);
}

}  // namespace Tovax::HyperCasual
