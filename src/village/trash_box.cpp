/*
 * Plays a timed street accident each time the linked task announces completion with Idle. Start
 * subscribes to the task, ReactionCallback filters the reaction, and Catastrophe runs the sequence
 * across its waits before Init restores the pose. The routine calls the task's onChanged itself,
 * partway through, so the task's own countdown runs alongside the rest of the scene.
 */
#include "village/trash_box.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "village/reward_spawn.h"
#include "village/sub_task.h"

VILLAGE_COMPONENT(TrashBox, fields) {
  fields.Field("subTask", &TrashBox::subTask, engine::fieldchecks::Required())
      .Field("trashboxes", &TrashBox::trashboxes)
      .Field("police", &TrashBox::police)
      .Field("resourcesPrefab", &TrashBox::resourcesPrefab)
      .Field("animator", &TrashBox::animator)
      .Field("trashParticle", &TrashBox::trashParticle)
      .Field("respawnPs", &TrashBox::respawnPs)
      .Field("whamPs", &TrashBox::whamPs)
      .Field("max", &TrashBox::max);
}

void TrashBox::Start() {
  // Catastrophe dereferences both boxes and Init indexes them without a size check. They rely on
  // this guard: if it fails there is no subscription, so neither ever runs.
  if (!subTask || trashboxes.size() < 2 || !trashboxes[0] || !trashboxes[1] || !police) {
    engine::Log::Error("TrashBox on " + gameObject().path() +
                       ": subTask, two trashboxes and police must be set");
    return;
  }
  const engine::Ref<TrashBox> self(this);
  taskFeedback_ =
      subTask->OnUnlockFeedback.Subscribe([self](Reaction reaction, const ReactionDone& onChanged) {
        if (TrashBox* scene = self.get()) scene->ReactionCallback(reaction, onChanged);
      });
}

void TrashBox::ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged) {
  if (currentReaction == Reaction::Idle) StartRoutine(Catastrophe(onChanged));
}

engine::Routine TrashBox::Catastrophe(ReactionDone onChanged) {
  engine::Tweens::Rotate(*trashboxes[0], engine::Vector3(-4.5f, 178, -67), 0.1f);
  engine::Tweens::Rotate(*trashboxes[1], engine::Vector3(24, 197, 40.5f), 0.1f);
  co_await engine::WaitForSeconds(kFallSeconds);

  // The officer is looked up again after the wait, since the object may have gone in the meantime.
  if (engine::Transform* officer = police.get())
    engine::Tweens::Rotate(*officer, engine::Vector3(0, 10, 0), 0.1f);
  if (trashParticle) trashParticle->Play();
  SetPoliceLayer(1);
  if (whamPs) whamPs->Play();
  GetResources();
  // Called before the long wait, because the task begins its reopening delay only from this call.
  if (onChanged) onChanged();

  co_await engine::WaitForSeconds(kResetSeconds);
  if (trashParticle) trashParticle->Play();
  co_await engine::WaitForSeconds(kSprayAgainSeconds);
  Init();
}

void TrashBox::GetResources() {
  const engine::Transform* reward = resourcesPrefab.get();
  if (!reward) {
    engine::Log::Error("TrashBox on " + gameObject().path() + ": resourcesPrefab is not set");
    return;
  }
  const SubTask* task = subTask.get();
  // With max 4, k runs 0 to 3 and four copies appear, each turned like this object instead of
  // fanned out.
  SpawnRewards(reward->gameObject(), max, transform(), task ? task->GetOutLinePos() : nullptr,
               RewardTurn::LikeSpawner);
}

// Sets the angles at once, without tweens. The first box keeps its 178 yaw and loses only the
// tilt: x from -4.5 and z from -67, both to 0.
void TrashBox::Init() {
  if (respawnPs) respawnPs->Play();
  if (trashParticle) trashParticle->Stop();
  if (engine::Transform* first = trashboxes[0].get()) first->SetLocalEulerAngles({0, 178, 0});
  if (engine::Transform* second = trashboxes[1].get()) second->SetLocalEulerAngles({0, 197.6f, 0});
  if (engine::Transform* officer = police.get()) officer->SetLocalEulerAngles({0, 90, 0});
  SetPoliceLayer(0);
}

void TrashBox::SetPoliceLayer(float weight) {
  if (engine::Animator* officer = animator.get()) officer->SetLayerWeight(1, weight);
}
