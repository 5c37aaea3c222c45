#pragma once
// The kit's analytics queue: events described by a type and typed parameters, and one set of user
// properties. Events wait in order until the senders are ready, then go to the attribution wrapper
// (always) and to an optional second analytics service (while it reports ready).
#include <concepts>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/decimal.h"
#include "platform/scene/object.h"

namespace Tovax::HyperCasual {

class AdjustWrapper;
class IFirebaseWrapper;

// A completed in-app purchase as the purchase module reports it (only these members are read).
struct PurchasedItem {
  std::string id;
  Decimal localizedPrice;
  std::string currencyCode;
  std::string priceString;  // the price as displayed
};

class Analytics {
 public:
  enum class EventType : std::int32_t { AppOpen = 0, LevelStart = 1, LevelEnd = 2, Custom = 3 };
  enum class ParamType : std::int32_t { LevelName = 0, Index = 1, Custom = 2 };
  enum class ValueType : std::int32_t { Int = 0, Float = 1, String = 2 };

  class Param {
   public:
    template <std::integral I>
    Param(ParamType type, I value) : Param(type, std::nullopt, Analytics::ValueType::Int) {
      intValue_ = static_cast<std::int64_t>(value);
    }
    Param(ParamType type, double value);
    Param(ParamType type, std::optional<std::string> value);
    template <std::integral I>
    Param(std::string customName, I value)
        : Param(ParamType::Custom, std::move(customName), Analytics::ValueType::Int) {
      intValue_ = static_cast<std::int64_t>(value);
    }
    Param(std::string customName, double value);
    Param(std::string customName, std::optional<std::string> value);

    ParamType Type() const { return type_; }
    Analytics::ValueType ValueType() const { return valueType_; }
    const std::optional<std::string>& CustomName() const { return customName_; }
    std::int64_t IntValue() const { return intValue_; }
    double FloatValue() const { return floatValue_; }
    const std::optional<std::string>& StringValue() const { return stringValue_; }

   private:
    Param(ParamType type, std::optional<std::string> customName, Analytics::ValueType valueType)
        : type_(type), valueType_(valueType), customName_(std::move(customName)) {}

    ParamType type_;
    Analytics::ValueType valueType_;
    std::optional<std::string> customName_;
    std::int64_t intValue_ = 0;
    double floatValue_ = 0;
    std::optional<std::string> stringValue_;
  };

  class Event {
   public:
    // A Custom event named `customName`.
    Event(std::string customName, std::vector<Param> parameters);
    // An event of `type` without a custom name.
    Event(EventType type, std::vector<Param> parameters);

    EventType Type() const { return type_; }
    const std::optional<std::string>& CustomName() const { return customName_; }
    const std::vector<Param>& Parameters() const { return parameters_; }

   private:
    friend class Analytics;
    Event(EventType type, std::optional<std::string> customName, std::vector<Param> parameters)
        : type_(type), customName_(std::move(customName)), parameters_(std::move(parameters)) {}

    EventType type_;
    std::optional<std::string> customName_;
    std::vector<Param> parameters_;
  };

  struct UserProperty {
    explicit UserProperty(std::vector<std::pair<std::string, std::string>> pairs) : Pairs(std::move(pairs)) {}
    std::vector<std::pair<std::string, std::string>> Pairs;
  };

  explicit Analytics(AdjustWrapper* adjust);

  void SetFirebase(IFirebaseWrapper* firebase) { this->firebase = firebase; }
  // Queues the opening events: "qz_first_open" (first opening only), then "qz_session_start".
  void Initialize(bool firstOpen);
  // One pump step; the owner calls it once a frame.
  void ManualUpdate() { TrySend(); }

  void AddEvent(EventType eventType, std::vector<Param> parameters);
  void AddEvent(std::string customEventName, std::vector<Param> parameters);
  void AddErrorEvent(std::string message);
  void AddRevenueEvent(std::string userPlacement, double revenue, std::string networkName,
                       std::string adUnitId, std::string maxPlacement);
  void AddPurchaseEvent(const PurchasedItem& item);
  void SetUserProperty(std::vector<std::pair<std::string, std::string>> properties);

  // Events not yet handed to the sinks, oldest first.
  const std::deque<Event>& queuedEvents() const { return eventQueue; }

 private:
  void AddEvent(EventType eventType, std::optional<std::string> customEventName,
                std::vector<Param> parameters);
  void TrySend();
  void SendEvent(Event& ev);
  void SendUserProperty();
  AdjustWrapper& Adjust();

  std::deque<Event> eventQueue;
  std::optional<UserProperty> userProperty;
  bool userPropertySent = false;
  engine::Ref<AdjustWrapper> adjust;
  IFirebaseWrapper* firebase = nullptr;
};

// The optional second analytics service.
class IFirebaseWrapper {
 public:
  virtual ~IFirebaseWrapper() = default;
  virtual bool Initializing() const = 0;
  virtual bool Ready() const = 0;
  virtual void SendEvent(Analytics::Event& data) = 0;
  virtual void SendUserProperty(Analytics::UserProperty& data) = 0;
};

// The application's version text, reported with the opening events.
std::string ApplicationVersion();

}  // namespace Tovax::HyperCasual
