/*
 * Holds the shared steps for finishing and reopening a circle task. ShowCompleted swaps the
 * elements, empties the gauge and announces the reaction together with a callback; a listener that
 * calls it starts the derived class's Respown.
 */
#include "village/fill_circle_task.h"

#include "platform/log/log.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"

void FillCircleTask::ScaleCircle(float value) {
  if (engine::Transform* circle = outline.get()) engine::Tweens::Scale(*circle, value, kScaleSeconds);
}

float FillCircleTask::WriteGauge(float value) {
  engine::SpriteRenderer* gauge = taskCircle.get();
  if (!gauge) {
    engine::Log::Error(std::string(typeName()) + " on " + gameObject().path() + ": taskCircle is not set");
    return 0;
  }
  gauge->GetMaterial().SetFloat(engine::Material::kFillAmount, value);
  return gauge->GetMaterial().GetFloat(engine::Material::kFillAmount);
}

void FillCircleTask::ShowCompleted() {
  if (engine::GameObject* done = unlockedElements.get()) done->SetActive(true);
  if (engine::GameObject* open = taskElements.get()) open->SetActive(false);
  fill = 0;
  WriteGauge(0);
  if (!OnUnlockFeedback.empty()) {
    const engine::Ref<FillCircleTask> self(this);
    // The listener decides when to call this, perhaps many seconds later, so the task is looked up
    // again through its handle.
    OnUnlockFeedback.Invoke(postReaction, [self] {
      if (FillCircleTask* task = self.get()) task->StartRoutine(task->Respown());
    });
  }
  ScaleCircle(kRestScale);
  // Set after the announcement, so TryGetItem still returns false while the listeners run.
  isComplete = true;
}

// Swaps the element groups only; fill and isComplete are not touched here.
void FillCircleTask::Reopen() {
  if (engine::GameObject* done = unlockedElements.get()) done->SetActive(false);
  if (engine::GameObject* open = taskElements.get()) open->SetActive(true);
}
