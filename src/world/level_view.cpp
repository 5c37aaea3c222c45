/*
 * Keeps the shown level in step with WorldManager and asks it for a level-up when a gain reaches
 * the maximum. Start subscribes AddExpGauge to OnAddExp and copies the manager's values; each gain
 * then reads the total afresh.
 */
#include "world/level_view.h"

#include <string>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "world/world_manager.h"

void LevelView::Start() {
  if (!WorldManager::Instance) return;
  expAdded_ = WorldManager::Instance->OnAddExp.Subscribe(
      [self = engine::Ref<LevelView>(this)](int addExp, bool isEnabled) {
        if (self) self->AddExpGauge(addExp, isEnabled);
      });
  Init();
}

void LevelView::Init() {
  currentLevel = WorldManager::Instance->GetLevel();
  currentExp = WorldManager::Instance->GetExp();
  if (levelText) levelText->SetText(std::to_string(currentLevel));
}

std::int32_t LevelView::GetPlayerMaxExp(int level) const {
  return expTableSo ? expTableSo->MaxExpOfLevel(level) : 0;
}

// Both arguments are ignored: a gain counts here only once it is in the manager's total.
void LevelView::AddExpGauge(int /*addExp*/, bool /*isEnabled*/) {
  WorldManager* manager = WorldManager::Instance.get();
  if (!manager) return;
  currentExp = manager->GetExp();
  engine::Log::Info(std::to_string(currentExp) + "/" + std::to_string(GetPlayerMaxExp(currentLevel)));
  if (currentExp < GetPlayerMaxExp(currentLevel)) return;
  int rows = expTableSo ? expTableSo->RowCount() : 0;
  // With 5 rows, level 4 is the last. Without a table the maximum is 0 and the test above passes,
  // but rows is 0 too, so this line still prevents a level-up.
  if (currentLevel >= rows - 1) return;
  manager->LevelUp();
  currentLevel = manager->GetLevel();
  currentExp = manager->GetExp();
  if (levelText) levelText->SetText(std::to_string(currentLevel));
}

VILLAGE_COMPONENT(LevelView, fields) {
  fields.Field("expTableSo", &LevelView::expTableSo)
      .Field("levelText", &LevelView::levelText)
      .Field("sliderAnimeDuration", &LevelView::sliderAnimeDuration)
      .Field("elapsedTime", &LevelView::elapsedTime)
      .Field("duration", &LevelView::duration)
      .Field("from", &LevelView::from)
      .Field("to", &LevelView::to);
}
