#include "village/farm.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "resources/object_pool.h"
#include "village/reward_spawn.h"
#include "village/sub_task.h"

VILLAGE_COMPONENT(Farm, fields) {
  fields.Field("subTask", &Farm::subTask, engine::fieldchecks::Required())
      .Field("resourcesPrefab", &Farm::resourcesPrefab)
      .Field("max", &Farm::max);
}

void Farm::Start() {
  SubTask* task = subTask.get();
  if (!task) {
    engine::Log::Error("Farm on " + gameObject().path() + ": subTask is not set");
    return;
  }
  const engine::Ref<Farm> self(this);
  taskFeedback_ = task->OnUnlockFeedback.Subscribe([self](Reaction reaction, const ReactionDone& onChanged) {
    if (Farm* farm = self.get()) farm->ReactionCallback(reaction, onChanged);
  });
}

void Farm::ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged) {
  if (currentReaction != Reaction::Idle) return;
  Idle();
  // Captures only onChanged, so the hand-back does not depend on the field still existing.
  engine::Tweens::DelayedCall(kHandBackSeconds, [onChanged] {
    if (onChanged) onChanged();
  });
}

void Farm::Idle() {
  if (max <= 0) return;
  const engine::GameObject* reward = resourcesPrefab.get();
  if (!reward) {
    engine::Log::Error("Farm on " + gameObject().path() + ": resourcesPrefab is not set");
    return;
  }
  // While a fan's worth still lies uncollected, no new one: an unattended field would otherwise heap
  // rewards (and pooled objects) without end.
  // Only what lies within the field's own spill, on the ground, counts: a copy carried off or flung out
  // of a player's reach (onto a roof) must not stop the field for good.
  int lying = 0;
  const engine::Vector3 here = transform().position();
  for (const engine::GameObject* copy : ObjectPool::instance().CopiesOf(*reward)) {
    if (!copy->activeInHierarchy()) continue;
    const engine::Vector3 at = copy->transform().position();
    if (std::abs(at.y - here.y) <= kSpillHeight && std::hypot(at.x - here.x, at.z - here.z) <= kSpillReach)
      ++lying;
  }
  if (static_cast<float>(lying) >= max) return;
  SpawnRewards(*reward, max, transform(), subTask ? subTask->GetOutLinePos() : nullptr, RewardTurn::Fan);
}
