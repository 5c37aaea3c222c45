/*
 * Queues analytics events and passes them on in the order they were added. Adding an event or
 * setting the user properties tries to send at once, and ManualUpdate tries again each frame.
 * Nothing leaves the queue until a second service has been set and is no longer initializing; from
 * then on the attribution wrapper gets each event and the second service only those sent while it
 * is ready. Revenue and purchases also go straight to the wrapper, outside the queue.
 */
#include "analytics/analytics.h"

#include <stdexcept>

#include "analytics/adjust_wrapper.h"
#include "analytics/number_text.h"
#include "build_info.h"
#include "platform/log/log.h"

namespace Tovax::HyperCasual {

std::string ApplicationVersion() {
  return village_build::kVersion;
}

Analytics::Param::Param(ParamType type, double value)
    : Param(type, std::nullopt, Analytics::ValueType::Float) {
  floatValue_ = value;
}

Analytics::Param::Param(ParamType type, std::optional<std::string> value)
    : Param(type, std::nullopt, Analytics::ValueType::String) {
  // Both text constructors pass the value through ClipParamText, so the clipped form is what each
  // service receives.
  stringValue_ = ClipParamText(value);
}

Analytics::Param::Param(std::string customName, double value)
    : Param(ParamType::Custom, std::move(customName), Analytics::ValueType::Float) {
  floatValue_ = value;
}

Analytics::Param::Param(std::string customName, std::optional<std::string> value)
    : Param(ParamType::Custom, std::move(customName), Analytics::ValueType::String) {
  stringValue_ = ClipParamText(value);
}

Analytics::Event::Event(std::string customName, std::vector<Param> parameters)
    : Event(EventType::Custom, std::move(customName), std::move(parameters)) {}

Analytics::Event::Event(EventType type, std::vector<Param> parameters)
    : Event(type, std::nullopt, std::move(parameters)) {}

Analytics::Analytics(AdjustWrapper* adjust) : adjust(adjust) {}

void Analytics::Initialize(bool firstOpen) {
  Param version("version", std::optional<std::string>(ApplicationVersion()));
  // On a first opening both events are queued with the same version, and the queue's order keeps
  // qz_first_open ahead of qz_session_start.
  if (firstOpen) AddEvent("qz_first_open", {version});
  AddEvent("qz_session_start", {version});
}

void Analytics::AddEvent(EventType eventType, std::vector<Param> parameters) {
  AddEvent(eventType, std::nullopt, std::move(parameters));
}

void Analytics::AddEvent(std::string customEventName, std::vector<Param> parameters) {
  AddEvent(EventType::Custom, std::optional<std::string>(std::move(customEventName)), std::move(parameters));
}

void Analytics::AddEvent(EventType eventType, std::optional<std::string> customEventName,
                         std::vector<Param> parameters) {
  // Keeps the rule that only Custom events carry a name of their own.
  if (eventType != EventType::Custom) customEventName.reset();
  eventQueue.push_back(Event(eventType, std::move(customEventName), std::move(parameters)));
  TrySend();
}

void Analytics::AddErrorEvent(std::string message) {
  AddEvent("qz_error", {Param("arg", std::optional<std::string>(std::move(message)))});
}

// Reports the same revenue twice in different forms: a queued event with the caller's placement,
// and an ad revenue record with the network, unit and mediation placement. The record does not
// wait for the queue.
void Analytics::AddRevenueEvent(std::string userPlacement, double revenue, std::string networkName,
                                std::string adUnitId, std::string maxPlacement) {
  AddEvent("qz_revenue", {Param("placement", std::optional<std::string>(std::move(userPlacement))),
                          Param("revenue", revenue)});
  Adjust().SendMaxRevenueEvent(revenue, std::move(networkName), std::move(adUnitId), std::move(maxPlacement));
}

// The queued event carries the price as a double parameter, while the wrapper receives the Decimal
// with its currency at once, even if the queue is still waiting.
void Analytics::AddPurchaseEvent(const PurchasedItem& item) {
  AddEvent("qz_purchase",
           {Param("id", std::optional<std::string>(item.id)), Param("price", item.localizedPrice.ToDouble()),
            Param("currency", std::optional<std::string>(item.currencyCode))});
  Adjust().SendPurchaseEvent(item.localizedPrice, item.currencyCode);
  engine::Log::Info("PurchaseEvent: " + item.id + " " + item.localizedPrice.ToString() + " " +
                    item.currencyCode + " " + item.priceString);
}

void Analytics::SetUserProperty(std::vector<std::pair<std::string, std::string>> properties) {
  userProperty = UserProperty(std::move(properties));
  TrySend();
}

void Analytics::TrySend() {
  if (!firebase || firebase->Initializing()) return;
  // User properties go ahead of the waiting events, and the flag keeps later pump steps from
  // sending them again.
  if (userProperty && !userPropertySent) SendUserProperty();
  while (!eventQueue.empty()) {
    Event ev = std::move(eventQueue.front());
    // The event leaves the queue before it is sent, so a send that throws or adds another event
    // cannot cause this one to be sent twice.
    eventQueue.pop_front();
    SendEvent(ev);
  }
}

void Analytics::SendEvent(Event& ev) {
  // TrySend has already checked that the pointer is set. A service that finished initializing
  // without becoming ready is skipped, and the wrapper still gets the event.
  if (firebase->Ready()) firebase->SendEvent(ev);
  Adjust().SendEvent(ev);
}

void Analytics::SendUserProperty() {
  if (firebase->Ready()) firebase->SendUserProperty(*userProperty);
  Adjust().SendUserProperty(*userProperty);
  // Marked only after both calls return, so an exception from Adjust() leaves the properties due
  // for the next attempt.
  userPropertySent = true;
}

AdjustWrapper& Analytics::Adjust() {
  // Handing events over without a wrapper is the owner's mistake, not a state to work around.
  if (!adjust) throw std::logic_error("Analytics: no attribution wrapper to hand the events to");
  return *adjust;
}

}  // namespace Tovax::HyperCasual
