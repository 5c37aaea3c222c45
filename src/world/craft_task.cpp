/*
 * Runs a rebuild paid for step by step. TryUnlock takes one unit per call; when a step's price
 * reaches 0 it gives the experience, bounces the part in, loads the next step's price and
 * experience, and raises OnStepCompleted. Saved progress comes in through SetCraftData, which must
 * run before DisplayCraft, since that shows the parts of the steps already built.
 */
#include "world/craft_task.h"

#include <string>

#include "platform/loop/engine.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/storage/file_saver.h"
#include "platform/tween/tweens.h"
#include "resources/inventory_manager.h"
#include "world/world_manager.h"

namespace {
constexpr float kPauseAfterStep = 2;
}

engine::Multicast<CraftTask*> CraftTask::OnStepCompleted;

void CraftTask::Step::Describe(engine::RecordFields<Step>& fields) {
  fields.Field("unlock", &Step::unlock)
      .Field("building", &Step::building)
      .Field("initialResource", &Step::initialResource)
      .Field("exp", &Step::exp)
      .Field("currentStep", &Step::currentStep);
}

// Everything starts hidden; EnabledModel shows the model and SetAnimation the part of each built
// step.
void CraftTask::Awake() {
  if (model) model->SetActive(false);
  for (const Step& step : steps)
    if (step.building) step.building->gameObject().SetActive(false);
}

void CraftTask::ShowPrice() {
  if (priceText) priceText->SetText(std::to_string(currentPrice));
}

// True means that nothing can be paid: there is no inventory or it holds none of this kind.
bool CraftTask::TryUseResources() const {
  return !InventoryManager::Instance || InventoryManager::Instance->GetResourcesAmount(cropType) <= 0;
}

void CraftTask::TryUnlock() {
  // Refuses a payment when there is nothing to pay with, when all steps are built, or during the
  // pause after a step.
  if (TryUseResources() || TryStepUp() || isUnlock) return;
  engine::SaveUnit payment;  // the step's price, its resource and a completed step land together
  currentPrice -= 1;
  InventoryManager::Instance->UseResources(cropType);
  if (WorldManager::Instance) WorldManager::Instance->Save();
  ShowPrice();
  if (currentPrice > 0) return;

  isUnlock = true;
  engine::Engine::Current().invokes().Add(this, "EndStepPause", kPauseAfterStep, 0, true,
                                          [this] { isUnlock = false; });
  // Must come before the step advances, because `exp` still belongs to the step just finished and
  // is overwritten below.
  if (WorldManager::Instance) WorldManager::Instance->AddExp(exp, false);
  SetAnimation(currentStep);
  currentStep += 1;
  if (currentStep < StepCount()) {
    const Step& next = steps[static_cast<size_t>(currentStep)];
    // With steps priced 5 and 8, the fifth payment brings the price to 0, moves from step 0 to
    // step 1 and sets the price to 8.
    currentPrice = next.initialResource;
    exp = next.exp;
    ShowPrice();
  } else {
    if (lockedElements) lockedElements->SetActive(false);
    currentStep = StepCount();
  }
  // The save above recorded the old step at price 0; this one records the step and price the task
  // has moved on to.
  if (WorldManager::Instance) WorldManager::Instance->Save();
  OnStepCompleted.Invoke(this);
}

void CraftTask::SetCraftData(int setStep, int setCurrentPrice) {
  currentPrice = setCurrentPrice;
  // A step equal to the step count means a finished rebuild, which has no entry to take experience
  // from.
  if (setStep != StepCount() && setStep >= 0 && setStep < StepCount())
    exp = steps[static_cast<size_t>(setStep)].exp;
  currentStep = setStep;
  ShowPrice();
}

// Gives the values of an untouched task, the first step's price and step 0, not the current
// progress.
std::pair<int, int> CraftTask::LoadCraftData() const {
  return {steps.empty() ? 0 : steps.front().initialResource, 0};
}

void CraftTask::SetAnimation(int index) {
  if (index < 0 || index >= StepCount()) return;
  const Step& step = steps[static_cast<size_t>(index)];
  if (step.unlock) step.unlock->gameObject().SetActive(false);
  if (!step.building) return;
  step.building->gameObject().SetActive(true);
  step.building->SetLocalScale(engine::Vector3(0.7f));
  engine::Tweens::Scale(*step.building, engine::Vector3(1), 0.5f).SetEase(engine::Ease::OutBounce);
}

// With currentStep at 2, parts 0 and 1 bounce in again and part 2 stays hidden. A finished rebuild
// also loses its price board.
void CraftTask::DisplayCraft() {
  if (currentStep >= StepCount() && lockedElements) lockedElements->SetActive(false);
  ShowPrice();
  for (int index = 0; index < currentStep; ++index) SetAnimation(index);
}

void CraftTask::EnabledModel(bool flag) {
  if (model) model->SetActive(flag);
}

VILLAGE_COMPONENT(CraftTask, fields) {
  fields
      .Field("cropType", &CraftTask::cropType,
             engine::fieldchecks::EnumBetween(CropType::Coin, CropType::Hamburger))
      .Field("steps", &CraftTask::steps)
      .Field("lockedElements", &CraftTask::lockedElements)
      .Field("priceText", &CraftTask::priceText)
      .Field("exp", &CraftTask::exp)
      .Field("model", &CraftTask::model);
}

VILLAGE_COMPONENT(CraftInfo, fields) {
  fields.Field("initialResource", &CraftInfo::initialResource).Field("steps", &CraftInfo::steps);
}

VILLAGE_COMPONENT(CraftData, fields) {
  fields.Field("CraftTasks", &CraftData::CraftTasks);
}
