#pragma once
// The JSON forms of tracked items: the payload kept in the outbox, the envelope delivered to the
// collector, and the attribution a collector may send back.
#include <optional>
#include <string>

#include "platform/attribution/attribution_types.h"
#include "platform/attribution/outbox.h"

namespace engine::attribution {

struct DeliveryContext {
  std::string appToken;
  Environment environment = Environment::Production;
};

class ItemJson {
 public:
  static std::string SessionPayload(const std::string& deviceId, Environment environment, bool needsCost);
  static std::string EventPayload(const std::string& deviceId, const AttributionEvent& event);
  static std::string AdRevenuePayload(const std::string& deviceId, const AdRevenue& revenue);
  static std::string AuthorizationPayload(const std::string& deviceId, TrackingAuthorization status);

  // The request body for one item.
  static std::string Envelope(const OutboxItem& item, const DeliveryContext& context);
  // The attribution in a collector's answer ({"attribution": {...}}), when there is one.
  static std::optional<AttributionData> AttributionFromResponse(const std::string& body);

  static std::string AttributionText(const AttributionData& attribution);
  static std::optional<AttributionData> AttributionFromText(const std::string& text);

  // "2024-05-01T12:34:56.789Z"
  static std::string UtcTimestamp(std::int64_t unixMs);
};

}  // namespace engine::attribution
