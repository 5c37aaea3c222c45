#pragma once
// The CPI test kit: owns the attribution wrapper and the analytics queue. At its start it loads its
// small record (total play time, levels ended) from the key-value store, decides whether this is the
// first opening, starts the queue and the wrapper; then it measures play time, pumps the engagement
// clock and the queue once a frame, and turns level starts and ends into reports.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/adjust_wrapper.h"
#include "analytics/analytics.h"
#include "platform/scene/component.h"

namespace Tovax::HyperCasual {

class CpiTestKit : public engine::Component {
 public:
  enum class State : std::int32_t { NotStarted = 0, Ready = 1, Released = 2 };

  struct SaveData {
    double totalPlayTime = 0;     // seconds over all runs
    std::int32_t levelIndex = 0;  // level ends reported so far

    // {"totalPlayTime":12.5,"levelIndex":3}
    std::string ToJson() const;
    // None (and the reason in `error`) when the text is not such a record.
    static std::optional<SaveData> FromJson(const std::string& text, std::string* error);
  };

  static constexpr const char* playerPrefsSaveDataKey = "Tovax.HyperCasual.CpiTestKit.SaveData";

  // Authored: the attribution wrapper (usually on the same template).
  engine::Ref<AdjustWrapper> adjust;

  // The wrapper, or null after ReleaseInnerServices.
  AdjustWrapper* adjustWrapper() const { return adjust.get(); }
  void OnLevelStart();
  void OnLevelEnd(bool justLooped);
  // Starts the kit if needed, hands the queue and the wrapper to the caller and stops using them.
  void ReleaseInnerServices(std::unique_ptr<Analytics>& analyticsOut, engine::Ref<AdjustWrapper>& adjustOut);

  State currentState() const { return state; }
  const std::optional<SaveData>& record() const { return saveData; }
  Analytics* analyticsQueue() const { return analytics.get(); }

  void Start() override { EnsureStarted(); }
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override { Save(); }

 private:
  void EnsureStarted();
  void LoadRecord();
  void Save();

  std::optional<SaveData> saveData;
  State state = State::NotStarted;
  std::unique_ptr<Analytics> analytics;
};

}  // namespace Tovax::HyperCasual
