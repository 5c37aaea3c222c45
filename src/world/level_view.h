#pragma once
// Shows the level and raises it as soon as the experience total reaches the level's maximum (one level
// per gain at most, never past the table's cap).
#include <cstdint>

#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "world/level_table.h"

class LevelView : public engine::Component {
 public:
  engine::Ref<LevelTableSO> expTableSo;
  engine::Ref<engine::UIText> levelText;
  // Animation settings that nothing reads.
  float sliderAnimeDuration = 0.5f;
  float elapsedTime = 0;
  float duration = 3;
  float from = 0;
  float to = 1;

  void Start() override;
  void AddExpGauge(int addExp, bool isEnabled);

  int GetCurrentLevel() const { return currentLevel; }
  int GetCurrentExp() const { return currentExp; }

 private:
  void Init();
  std::int32_t GetPlayerMaxExp(int level) const;

  std::int32_t currentLevel = 0;
  std::int32_t currentExp = 0;
  engine::Subscription expAdded_;
};
