/*
 * Counts contact calls into a gauge and, once it is full, shows the completion, announces the
 * anger burst and schedules the experience. Reopening is a separate routine that waits before
 * making the task available again.
 */
#include "village/sub_task.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(SubTask, fields) {
  fields
      .Field("postReaction", &SubTask::postReaction,
             engine::fieldchecks::EnumBetween(Reaction::Idle, Reaction::Happy))
      .Field("fillDelay", &SubTask::fillDelay)
      .Field("outline", &SubTask::outline)
      .Field("taskCircle", &SubTask::taskCircle)
      .Field("unlockedElements", &SubTask::unlockedElements)
      .Field("taskElements", &SubTask::taskElements)
      .Field("escapePoint", &SubTask::escapePoint)
      .Field("Exp", &SubTask::Exp);
}
VILLAGE_COMPONENT(Task, fields) {}

void SubTask::TryTask() {
  fill += 1;
  // With fillDelay 400, the 100th call gives 0.25 and the 400th gives 1. Completion goes by the
  // value WriteGauge returns.
  fillAmout = fill / fillDelay;
  if (WriteGauge(fillAmout) >= 1) CompleteTask();
}

engine::Vector3 SubTask::GetEscapePoint() const {
  // Without an escape point the caller still gets a usable position, the task's own.
  if (const engine::Transform* point = escapePoint.get()) return point->position();
  engine::Log::Error("SubTask on " + gameObject().path() + ": escapePoint is not set");
  return transform().position();
}

void SubTask::CompleteTask() {
  ShowCompleted();
  if (WorldManager* world = WorldManager::Instance.get(); world && !world->OnDisplayedAngry.empty())
    world->OnDisplayedAngry.Invoke(&transform(), kAngerParticles);
  // Copied so that the delayed call does not touch this task, which may be gone by then; the world
  // is looked up again for the same reason.
  const std::int32_t experience = Exp;
  engine::Tweens::DelayedCall(kExpDelaySeconds, [experience] {
    if (WorldManager* world = WorldManager::Instance.get()) world->AddExp(experience, false);
  });
}

engine::Routine SubTask::Respown() {
  co_await engine::WaitForSeconds(kReopenSeconds);
  Reopen();
  isComplete = false;
}
