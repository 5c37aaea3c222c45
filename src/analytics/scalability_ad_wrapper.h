#pragma once
// A leaner sibling of the attribution wrapper for games without the analytics queue: starts the SDK
// by itself, sends the session-start and engagement events, reports level starts, ends and loops,
// and keeps the install attribution.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/ad_keys.h"
#include "analytics/attribution_info.h"
#include "platform/attribution/attribution_types.h"
#include "platform/scene/component.h"

namespace Tovax {

class ScalabilityAdWrapper : public engine::Component {
 public:
  enum class State : std::int32_t { NotStarted = 0, SdkInitializing = 1, SdkInitialized = 2, Error = 3 };

  using AttributionInfo = HyperCasual::AttributionInfo;

  // Authored: game time between engagement events, in seconds.
  float engagementEventInterval = 30;

  const std::shared_ptr<AttributionInfo>& Attribution() const { return attribution_; }
  bool isStarted() const { return isStarted_; }
  State currentState() const { return state; }

  void SendAdjustEvent(const Token& token);
  void OnLevelStart();
  void OnLevelEnd(bool justLooped);
  // The SDK's attribution callback.
  void OnAttributionChanged(const engine::attribution::AttributionData& attribution);

  void Start() override { EnsureStarted(); }
  void Update() override;

 private:
  void EnsureStarted();

  std::shared_ptr<AttributionInfo> attribution_;
  State state = State::NotStarted;
  std::unique_ptr<AdKeys> adKeys;
  float time = 0;
  bool isStarted_ = false;
};

}  // namespace Tovax
