/*
 * Adds a fixed share to a gauge on each TryTask call and, when the written gauge counts as full,
 * shows the completed state and grants the experience within the same call.
 */
#include "village/worker_task.h"

#include <limits>

#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(WorkerTask, fields) {
  fields
      .Field("postReaction", &WorkerTask::postReaction,
             engine::fieldchecks::EnumBetween(Reaction::Idle, Reaction::Happy))
      .Field("outline", &WorkerTask::outline)
      .Field("taskCircle", &WorkerTask::taskCircle)
      .Field("unlockedElements", &WorkerTask::unlockedElements)
      .Field("taskElements", &WorkerTask::taskElements)
      .Field("Exp", &WorkerTask::Exp)
      .Field("number", &WorkerTask::number);
}

void WorkerTask::TryTask() {
  // A number of 0 is an authoring error: the step is infinite and the first call completes.
  fill += number > 0 ? 1 / number : std::numeric_limits<float>::infinity();
  fillAmout = fill;
  // The test uses the value WriteGauge returns. From an empty gauge with number 4, the calls give
  // 0.25, 0.5, 0.75 and 1, so the fourth completes.
  if (WriteGauge(fillAmout) >= kFullGauge) CompleteTask();
}

void WorkerTask::CompleteTask() {
  ShowCompleted();
  if (WorldManager* world = WorldManager::Instance.get()) world->AddExp(Exp, false);
}

// Runs as a coroutine: it suspends for kReopenSeconds and only then reopens the task.
engine::Routine WorkerTask::Respown() {
  co_await engine::WaitForSeconds(kReopenSeconds);
  Reopen();
}
