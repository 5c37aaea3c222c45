/*
 * Turns tracked items into JSON text and reads attribution back out of it. Each payload builder
 * makes the text an outbox item stores; Envelope later parses that text again and nests it as an
 * object in the request body. Attribution goes both ways through one pair of helpers, used for the
 * collector's answer and for the text form alike. Parsing runs without exceptions, so malformed
 * input gives an empty result or, in Envelope, a fallback member.
 */
#include "platform/attribution/item_json.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace engine::attribution {
namespace {

using Json = nlohmann::ordered_json;

Json RevenueJson(const Revenue& revenue) {
  return Json{{"amount", revenue.amount}, {"currency", revenue.currency}};
}

std::string Dump(const Json& json) {
  // Compact output on one line. The replace handler puts U+FFFD in place of invalid UTF-8, where
  // the default handler would throw.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Json AttributionJson(const AttributionData& a) {
  // The member names must match those in AttributionFromJson, or a value is lost on the way back.
  // The null for cost_amount holds its place in the ordered output and stays when there is no
  // cost.
  Json json{{"adid", a.adid},
            {"network", a.network},
            {"adgroup", a.adgroup},
            {"campaign", a.campaign},
            {"creative", a.creative},
            {"click_label", a.clickLabel},
            {"tracker_name", a.trackerName},
            {"tracker_token", a.trackerToken},
            {"cost_type", a.costType},
            {"cost_amount", nullptr},
            {"cost_currency", a.costCurrency},
            {"fb_install_referrer", a.fbInstallReferrer}};
  if (a.costAmount) json["cost_amount"] = *a.costAmount;
  return json;
}

// A member that is absent, null or of another type reads as an empty string, so one odd field does
// not spoil the rest.
std::string TextMember(const Json& json, const char* name) {
  auto found = json.find(name);
  return found != json.end() && found->is_string() ? found->get<std::string>() : "";
}

std::optional<AttributionData> AttributionFromJson(const Json& json) {
  // A null or a plain value is no attribution, while an empty object gives one with empty texts
  // and no cost.
  if (!json.is_object()) return std::nullopt;
  AttributionData a;
  a.adid = TextMember(json, "adid");
  a.network = TextMember(json, "network");
  a.adgroup = TextMember(json, "adgroup");
  a.campaign = TextMember(json, "campaign");
  a.creative = TextMember(json, "creative");
  a.clickLabel = TextMember(json, "click_label");
  a.trackerName = TextMember(json, "tracker_name");
  a.trackerToken = TextMember(json, "tracker_token");
  a.costType = TextMember(json, "cost_type");
  if (auto cost = json.find("cost_amount"); cost != json.end() && cost->is_number())
    a.costAmount = cost->get<double>();
  a.costCurrency = TextMember(json, "cost_currency");
  a.fbInstallReferrer = TextMember(json, "fb_install_referrer");
  return a;
}

}  // namespace

std::string ItemJson::SessionPayload(const std::string& deviceId, Environment environment, bool needsCost) {
  return Dump(Json{
      {"device_id", deviceId}, {"environment", EnvironmentName(environment)}, {"needs_cost", needsCost}});
}

std::string ItemJson::EventPayload(const std::string& deviceId, const AttributionEvent& event) {
  // Declared as an array so that an event without parameters gives [] and not null.
  Json parameters = Json::array();
  for (const auto& [key, value] : event.callbackParameters())
    parameters.push_back(Json{{"key", key}, {"value", value}});
  Json json{{"device_id", deviceId}, {"token", event.token()}, {"callback_params", std::move(parameters)}};
  // Without revenue the member is left out altogether, unlike cost_amount in an attribution, which
  // is written as null.
  if (event.revenue()) json["revenue"] = RevenueJson(*event.revenue());
  return Dump(json);
}

std::string ItemJson::AdRevenuePayload(const std::string& deviceId, const AdRevenue& revenue) {
  Json json{{"device_id", deviceId}, {"source", revenue.source()}};
  if (revenue.revenue()) json["revenue"] = RevenueJson(*revenue.revenue());
  json["network"] = revenue.network();
  json["ad_unit"] = revenue.adUnit();
  json["placement"] = revenue.placement();
  return Dump(json);
}

std::string ItemJson::AuthorizationPayload(const std::string& deviceId, TrackingAuthorization status) {
  // The status goes out as the number of its enumerator, so renumbering the enum would change what
  // the collector receives.
  return Dump(Json{{"device_id", deviceId}, {"status", static_cast<int>(status)}});
}

std::string ItemJson::Envelope(const OutboxItem& item, const DeliveryContext& context) {
  // The false argument turns off exceptions: bad text gives a discarded value. That text is then
  // sent as a string under unreadable_payload, so the item can still be delivered and does not
  // hold up those behind it.
  Json payload = Json::parse(item.payload, nullptr, false);
  if (payload.is_discarded()) payload = Json{{"unreadable_payload", item.payload}};
  // id, seq and created_at come from the item and stay the same on a repeated delivery; sent_at is
  // taken anew at each call.
  Json json{{"id", item.id},
            {"seq", item.seq},
            {"kind", item.kind},
            {"created_at", UtcTimestamp(item.createdAtMs)},
            {"sent_at", UtcTimestamp(NowMs())},
            {"app_token", context.appToken},
            {"environment", EnvironmentName(context.environment)},
            {"payload", std::move(payload)}};
  return Dump(json);
}

// An answer that is not JSON, is no object or has no "attribution" member gives none, so an empty
// body is fine.
std::optional<AttributionData> ItemJson::AttributionFromResponse(const std::string& body) {
  Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  auto found = json.find("attribution");
  if (found == json.end()) return std::nullopt;
  return AttributionFromJson(*found);
}

std::string ItemJson::AttributionText(const AttributionData& attribution) {
  return Dump(AttributionJson(attribution));
}

std::optional<AttributionData> ItemJson::AttributionFromText(const std::string& text) {
  Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return AttributionFromJson(json);
}

// Splits the time into whole seconds for the calendar fields and a remainder for the fraction:
// 1714566896789 gives 1714566896 s and 789 ms, printed as 2024-05-01T12:34:56.789Z. The tm struct
// counts years from 1900 and months from 0, hence the two additions.
std::string ItemJson::UtcTimestamp(std::int64_t unixMs) {
  std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(unixMs % 1000));
  return text;
}

}  // namespace engine::attribution
