#pragma once
// What both kinds of fill-circle task share: the circle's outline and gauge, the open and done
// elements, the fill, the completion announcement and the reopening.
#include "platform/render/sprite_renderer.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/instance_list.h"
#include "village/reaction.h"

class FillCircleTask : public engine::Component {
 public:
  Reaction postReaction = Reaction::Idle;
  engine::Ref<engine::Transform> outline;
  engine::Ref<engine::SpriteRenderer> taskCircle;
  engine::Ref<engine::GameObject> unlockedElements;
  engine::Ref<engine::GameObject> taskElements;
  float fillAmout = 0;
  float fill = 0;
  UnlockFeedback OnUnlockFeedback;
  bool isComplete = false;

  static constexpr float kContactScale = 2.0f;
  static constexpr float kRestScale = 1.5f;
  static constexpr float kScaleSeconds = 0.1f;
  static constexpr double kReopenSeconds = 10;

  // One step of fill; completes the task when the gauge is full.
  virtual void TryTask() = 0;
  void ScaleCircle(float value);
  engine::Transform* GetOutLinePos() const { return outline.get(); }
  bool TryGetItem() const { return isComplete; }

 protected:
  // Writes the gauge and reads it back (0 when the gauge is missing or has no "_FillAmount").
  float WriteGauge(float value);
  // Shows the done elements, empties the gauge, announces the completion, and marks the task done.
  void ShowCompleted();
  virtual engine::Routine Respown() = 0;
  void Reopen();

 private:
  engine::InstanceList<FillCircleTask>::Entry listed_{this};
};
