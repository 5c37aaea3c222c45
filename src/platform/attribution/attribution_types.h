#pragma once
// The records the attribution SDK layer works with: events, advertising revenue, the install
// attribution reported back by the service, and the tracking-authorization status.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::attribution {

enum class Environment { Sandbox = 0, Production = 1 };

const char* EnvironmentName(Environment environment);

struct Revenue {
  double amount = 0;
  std::string currency;
};

// A token event. Callback parameters keep their order of addition (a key may repeat).
class AttributionEvent {
 public:
  explicit AttributionEvent(std::string token) : token_(std::move(token)) {}

  void AddCallbackParameter(std::string key, std::string value) {
    callbackParameters_.emplace_back(std::move(key), std::move(value));
  }
  void SetRevenue(double amount, std::string currency) { revenue_ = Revenue{amount, std::move(currency)}; }

  const std::string& token() const { return token_; }
  const std::vector<std::pair<std::string, std::string>>& callbackParameters() const {
    return callbackParameters_;
  }
  const std::optional<Revenue>& revenue() const { return revenue_; }

 private:
  std::string token_;
  std::vector<std::pair<std::string, std::string>> callbackParameters_;
  std::optional<Revenue> revenue_;
};

// Revenue earned from showing an advertisement, reported by the ad-mediation source.
class AdRevenue {
 public:
  explicit AdRevenue(std::string source) : source_(std::move(source)) {}

  void SetRevenue(double amount, std::string currency) { revenue_ = Revenue{amount, std::move(currency)}; }
  void SetAdRevenueNetwork(std::string network) { network_ = std::move(network); }
  void SetAdRevenueUnit(std::string adUnit) { adUnit_ = std::move(adUnit); }
  void SetAdRevenuePlacement(std::string placement) { placement_ = std::move(placement); }

  const std::string& source() const { return source_; }
  const std::optional<Revenue>& revenue() const { return revenue_; }
  const std::string& network() const { return network_; }
  const std::string& adUnit() const { return adUnit_; }
  const std::string& placement() const { return placement_; }

 private:
  std::string source_;
  std::optional<Revenue> revenue_;
  std::string network_;
  std::string adUnit_;
  std::string placement_;
};

// The install attribution as the service reports it.
struct AttributionData {
  std::string adid;
  std::string network;
  std::string adgroup;
  std::string campaign;
  std::string creative;
  std::string clickLabel;
  std::string trackerName;
  std::string trackerToken;
  std::string costType;
  std::optional<double> costAmount;
  std::string costCurrency;
  std::string fbInstallReferrer;

  bool operator==(const AttributionData&) const = default;
};

// The platform's answer to "may this app track the user"; the values follow the usual platform codes.
enum class TrackingAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

}  // namespace engine::attribution
