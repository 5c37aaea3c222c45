/*
 * Plays a short accident at the barbecue when the sub-task reports the Idle reaction, then puts
 * the scene back. Start records the resting positions and subscribes; the reaction starts a
 * coroutine that swaps the resting meat for a pooled copy, throws it to the goal and tips the
 * grill. After a first wait it calls the sub-task's callback, and after a second one Init restores
 * the grill, meat and animations.
 */
#include "village/bbq.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "resources/object_pool.h"
#include "resources/resources_item.h"
#include "village/sub_task.h"

VILLAGE_COMPONENT(BBQ, fields) {
  fields.Field("subTask", &BBQ::subTask, engine::fieldchecks::Required())
      .Field("grill", &BBQ::grill)
      .Field("meatParent", &BBQ::meatParent)
      .Field("goalPos", &BBQ::goalPos)
      .Field("meatPrefab", &BBQ::meatPrefab)
      .Field("whamPs", &BBQ::whamPs)
      .Field("fireSmokePs", &BBQ::fireSmokePs)
      .Field("respawnPs", &BBQ::respawnPs)
      .Field("girlAnimators", &BBQ::girlAnimators);
}

namespace {
// Touches at most the first two children and skips those without a ResourcesItem. A meat object
// destroyed during the coroutine's wait is ignored.
void SetPiecesSeeking(const engine::Ref<engine::GameObject>& meat, bool seeking) {
  const engine::GameObject* pair = meat.get();
  if (!pair) return;
  for (int i = 0; i < 2 && i < pair->transform().childCount(); ++i)
    if (auto* piece = pair->transform().GetChild(i)->gameObject().GetComponent<ResourcesItem>())
      piece->IsFind(seeking);
}
}  // namespace

void BBQ::Start() {
  // Returning before the subscription keeps the coroutine, which dereferences these fields
  // unchecked, from being started by a reaction. The particle systems are optional and tested at
  // each use.
  if (!subTask || !grill || !meatParent || !goalPos || !meatPrefab) {
    engine::Log::Error("BBQ on " + gameObject().path() +
                       ": subTask, grill, meatParent, goalPos and meatPrefab must be set");
    return;
  }
  // The callback holds a Ref, not `this`, so a reaction arriving after this component is destroyed
  // does nothing.
  const engine::Ref<BBQ> self(this);
  taskFeedback_ =
      subTask->OnUnlockFeedback.Subscribe([self](Reaction reaction, const ReactionDone& onChanged) {
        if (BBQ* scene = self.get()) scene->ReactionCallback(reaction, onChanged);
      });
  initPos = grill->position();
  meatParentPos = meatParent->position();
}

void BBQ::ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged) {
  if (currentReaction == Reaction::Idle) StartRoutine(CatastropheBBQ(onChanged));
}

// The callback is taken by value because the coroutine still needs it after a wait, when the
// caller's reference may be gone.
engine::Routine BBQ::CatastropheBBQ(ReactionDone onChanged) {
  EscapeBbqGirl();
  meatParent->gameObject().SetActive(false);
  const engine::Ref<engine::GameObject> meat(
      &ObjectPool::instance().GetGameObject(*meatPrefab, meatParentPos, meatParent->rotation()));
  SetPiecesSeeking(meat, false);

  if (whamPs) whamPs->Play();
  engine::Tweens::Rotate(*grill, engine::Vector3(-60, 30, 0), 0.2f);
  engine::Tweens::Rotate(meat->transform(), engine::Vector3(85, 40, 0), 0.1f);
  engine::Tweens::Move(meat->transform(), goalPos->position(), 0.1f);
  if (fireSmokePs) fireSmokePs->Play();

  co_await engine::WaitForSeconds(kHandBackSeconds);
  // Seeking is restored before the callback, so whatever it triggers finds the pieces already
  // switched back.
  SetPiecesSeeking(meat, true);
  if (onChanged) onChanged();

  co_await engine::WaitForSeconds(kResetSeconds);
  // Runs kHandBackSeconds + kResetSeconds after the throw began.
  Init();
}

void BBQ::Init() {
  if (respawnPs) respawnPs->Play();
  if (engine::Transform* tipped = grill.get()) {
    tipped->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    tipped->SetPosition(initPos);
  }
  if (engine::Transform* meat = meatParent.get()) meat->gameObject().SetActive(true);
  if (fireSmokePs) fireSmokePs->Stop();
  IdleAnimationBbq();
}

void BBQ::EscapeBbqGirl() {
  PlayGirls("Surprised");
}
void BBQ::IdleAnimationBbq() {
  PlayGirls("Excited");
}

void BBQ::PlayGirls(const char* state) {
  for (const auto& girl : girlAnimators)
    if (engine::Animator* animator = girl.get()) animator->Play(state);
}
