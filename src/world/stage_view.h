#pragma once
// The experience gauge and counter of the stage: every gain runs the gauge and the counter for 1.5
// seconds; the level rises only when the gauge is full and the gain was a completing one (a destroyed
// house).
//
// A completing gain is saved at once but the level only rises when the gauge has run, 1.5 seconds
// later. So that a game closed in between does not lose the level-up for good (the house that
// completes the level is gone), the pending level-up is noted in the key-value store and finished at
// the next start.
#include <cstdint>
#include <string>

#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_text.h"

class WorldManager;

class StageView : public engine::Component {
 public:
  engine::Ref<engine::UIText> textExp;
  engine::Ref<engine::Slider> sliderExp;
  engine::Ref<engine::UIText> levelText;
  // Animation settings that nothing reads.
  float sliderAnimeDuration = 0.5f;
  float elapsedTime = 0;
  float duration = 3;
  float from = 0;
  float to = 1;

  // The key-value store entry holding the level whose completing gain has not yet raised it.
  static constexpr const char* kPendingLevelUpKey = "StageView.pendingLevelUp";

  void Start() override;
  void AddExpGauge(int addExp, bool isCompleted);
  // Shows the level, experience and gauge as they are now, for a level raised outside the gauge's
  // own run (the developer overlay's level-up).
  void Refresh();

  int GetCurrentLevel() const { return currentLevel; }
  int GetCurrentExp() const { return currentExp; }
  // "120/250": a count in "F0" form over a maximum.
  static std::string ExpText(double count, int maximum);
  // The gauge's text: ExpText, except at the last level once its maximum is reached, where the
  // total keeps growing past the maximum and the gauge reads full ("MAX") instead.
  std::string GaugeText(double count, int maximum) const;

 private:
  void Init();
  void FinishInterruptedLevelUp();
  bool CanLevelUp(const WorldManager& manager) const;
  engine::Tween GuageAnimation(float endValue, float seconds);
  engine::Tween CountNumber(float start, float end, float seconds);
  void AfterGauge(bool isCompleted);
  void SetGauge(float value);

  std::int32_t currentLevel = 0;
  std::int32_t currentExp = 0;
  engine::Subscription expAdded_;
};
