/*
 * Animates each experience gain and raises the level once a completing gain has filled the gauge.
 * OnAddExp leads to AddExpGauge, whose tween sequence ends in AfterGauge, and that calls the
 * manager's LevelUp. currentLevel and currentExp hold what is shown, so they may lag behind the
 * manager until AfterGauge catches up. A stored note of the pending level covers the time in
 * between, and Start settles it before the first display.
 */
#include "world/stage_view.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/storage/key_value_store.h"
#include "world/village_texts.h"
#include "world/world_manager.h"

std::string StageView::ExpText(double count, int maximum) {
  // "F0" rounds halves away from zero.
  return std::to_string(static_cast<long long>(std::round(count))) + "/" + std::to_string(maximum);
}

std::string StageView::GaugeText(double count, int maximum) const {
  const WorldManager* manager = WorldManager::Instance.get();
  // The counter passes fractions while it runs, so the rounded value decides: at the last level
  // with a maximum of 250, 249.4 shows "249/250" and 249.5 already shows the full text.
  if (manager && !CanLevelUp(*manager) && std::round(count) >= maximum) return VillageTexts::GaugeFull();
  return ExpText(count, maximum);
}

void StageView::Start() {
  if (!WorldManager::Instance) return;
  expAdded_ = WorldManager::Instance->OnAddExp.Subscribe(
      [self = engine::Ref<StageView>(this)](int addExp, bool isCompleted) {
        if (self) self->AddExpGauge(addExp, isCompleted);
      });
  // Must come before Init, which then reads the level and experience as they are after a late
  // level-up.
  FinishInterruptedLevelUp();
  Init();
}

bool StageView::CanLevelUp(const WorldManager& manager) const {
  // The last row only ends the table: with 5 rows level 3 can still rise and level 4 cannot. This
  // tests the copy in currentLevel, so callers need it up to date.
  return currentLevel < manager.GetExpListCount() - 1;
}

void StageView::FinishInterruptedLevelUp() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  if (!store.HasKey(kPendingLevelUpKey)) return;
  const int pendingLevel = store.GetInt(kPendingLevelUpKey);
  // Removed whatever the checks below decide, so a note that no longer applies cannot raise a
  // level at some later start.
  store.DeleteKey(kPendingLevelUpKey);
  WorldManager& manager = *WorldManager::Instance;
  currentLevel = manager.GetLevel();
  // A different level means that the noted one has already been left, and a total below the
  // maximum means that the level is not complete; neither may raise the level.
  if (pendingLevel != currentLevel || manager.GetExp() < manager.GetCurrentLevelMaxExpSO() ||
      !CanLevelUp(manager))
    return;
  engine::Log::Warning("the last run ended before level " + std::to_string(currentLevel) +
                       " was completed; raising the level now");
  manager.LevelUp();
}

void StageView::SetGauge(float value) {
  if (sliderExp) sliderExp->SetValue(value);
}

void StageView::Init() {
  WorldManager& manager = *WorldManager::Instance;
  currentLevel = manager.GetLevel();
  currentExp = manager.GetExp();
  int maximum = manager.GetCurrentLevelMaxExpSO();
  if (textExp) textExp->SetText(GaugeText(currentExp, maximum));
  SetGauge(static_cast<float>(currentExp) / static_cast<float>(maximum));
  if (levelText) levelText->SetText(std::to_string(currentLevel));
}

void StageView::Refresh() {
  if (WorldManager::Instance) Init();
}

engine::Tween StageView::GuageAnimation(float endValue, float seconds) {
  // The tween keeps its own reference and tests it at every step, since the slider can go away
  // while the tween runs.
  engine::Ref<engine::Slider> slider = sliderExp;
  return engine::Tweens::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                   [slider](const float& value) {
                                     if (slider) slider->SetValue(value);
                                   },
                                   endValue, seconds)
      .SetEase(engine::Ease::Linear)
      .SetTarget(*this);
}

engine::Tween StageView::CountNumber(float start, float end, float seconds) {
  engine::Ref<StageView> self(this);
  return engine::Tweens::Float(start, end, seconds,
                               [self](float value) {
                                 if (!self || !self->textExp || !WorldManager::Instance) return;
                                 // The maximum is read at every step, so a level raised during the
                                 // run shows its new maximum at once.
                                 self->textExp->SetText(self->GaugeText(
                                     value, WorldManager::Instance->GetCurrentLevelMaxExpSO()));
                               })
      .SetTarget(*this);
}

void StageView::AddExpGauge(int addExp, bool isCompleted) {
  WorldManager* manager = WorldManager::Instance.get();
  if (!manager) return;
  // Noted before the animation starts, because the level-up depends on the sequence reaching its
  // end.
  if (isCompleted) engine::KeyValueStore::Default().SetInt(kPendingLevelUpKey, manager->GetLevel());
  float maximum = static_cast<float>(manager->GetCurrentLevelMaxExpSO());
  // currentExp is still the total before this gain. With 100 shown, a gain of 20 and a maximum of
  // 250, the gauge runs from 0.4 to 0.48 while the counter goes from 100 to 120.
  SetGauge(static_cast<float>(currentExp) / maximum);
  engine::Ref<StageView> self(this);
  engine::Tweens::Sequence()
      .Append(GuageAnimation(static_cast<float>(addExp + currentExp) / maximum, 1.5f))
      .Join(CountNumber(static_cast<float>(currentExp), static_cast<float>(currentExp + addExp), 1.5f))
      .AppendCallback([self, isCompleted] {
        if (self) self->AfterGauge(isCompleted);
      })
      .OnComplete([] {
        engine::Tweens::DelayedCall(
            0.9f, [] {}, engine::TweenClock::Real);
      })
      .SetTarget(*this);
}

void StageView::AfterGauge(bool isCompleted) {
  WorldManager* manager = WorldManager::Instance.get();
  if (!manager) return;
  if (isCompleted) engine::KeyValueStore::Default().DeleteKey(kPendingLevelUpKey);
  // Takes the manager's total instead of adding the gain, so gains that overlapped are all
  // included.
  currentExp = manager->GetExp();
  if (textExp) textExp->SetText(GaugeText(currentExp, manager->GetCurrentLevelMaxExpSO()));
  // Gains that overlap run their gauges from the same stale start, so the last one can stop short of
  // full although the experience is there; a completing gain fills it, or its level-up would be lost.
  if (isCompleted && currentExp >= manager->GetCurrentLevelMaxExpSO()) SetGauge(1.0f);
  // The exact comparison relies on the full value having been set just above. Without a slider the
  // level does not rise here.
  if (!sliderExp || sliderExp->value() != 1.0f) return;
  if (!CanLevelUp(*manager) || !isCompleted) return;
  manager->LevelUp();
  currentLevel = manager->GetLevel();
  currentExp = manager->GetExp();
  if (levelText) levelText->SetText(std::to_string(currentLevel));
  // The new level has its own maximum, so the gauge is worked out again: a total of 250 against a
  // next maximum of 400 starts it at 0.625, not at 0.
  int maximum = manager->GetCurrentLevelMaxExpSO();
  SetGauge(static_cast<float>(currentExp) / static_cast<float>(maximum));
  if (textExp) textExp->SetText(GaugeText(currentExp, maximum));
}

VILLAGE_COMPONENT(StageView, fields) {
  fields.Field("textExp", &StageView::textExp)
      .Field("sliderExp", &StageView::sliderExp)
      .Field("levelText", &StageView::levelText)
      .Field("sliderAnimeDuration", &StageView::sliderAnimeDuration)
      .Field("elapsedTime", &StageView::elapsedTime)
      .Field("duration", &StageView::duration)
      .Field("from", &StageView::from)
      .Field("to", &StageView::to);
}
