/*
 * Answers the completion of a fill-circle task with a performance and hands control back through
 * the callback that came with it. ReactionCallback picks the branch: Idle returns the callback on
 * a timer, Cry returns it at once, and Angry passes it to the Move routine, which calls it after
 * the walk home. WalkTo moves the figure by hand, frame by frame, between goalPos and initPos. The
 * level cap and the enbaledEscape mark set by Escape both turn Angry into Idle.
 */
#include "village/person_reaction.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "village/reward_spawn.h"
#include "village/sub_task.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(PersonReaction, fields) {
  fields.Field("subTask", &PersonReaction::subTask, engine::fieldchecks::Required())
      .Field("animator", &PersonReaction::animator)
      .Field("resourcesPrefab", &PersonReaction::resourcesPrefab)
      .Field("max", &PersonReaction::max)
      .Field("speed", &PersonReaction::speed)
      .Field("model", &PersonReaction::model)
      .Field("unlockObject", &PersonReaction::unlockObject)
      .Field("people", &PersonReaction::people)
      .Field("levelCap", &PersonReaction::levelCap)
      .Field("angryPs", &PersonReaction::angryPs)
      .Field("whamPs", &PersonReaction::whamPs)
      .Field("enbaledEscape", &PersonReaction::enbaledEscape);
}

namespace {
// Without a world the level counts as 0, so a villager with the default cap of 2 is not capped.
int PlayerLevel() {
  const WorldManager* world = WorldManager::Instance.get();
  return world ? world->GetLevel() : 0;
}
void PlayEffect(const engine::Ref<engine::ParticleSystem>& effect) {
  if (engine::ParticleSystem* particles = effect.get()) particles->Play();
}
}  // namespace

void PersonReaction::Start() {
  const engine::Ref<PersonReaction> self(this);
  if (SubTask* task = subTask.get())
    taskFeedback_ =
        task->OnUnlockFeedback.Subscribe([self](Reaction reaction, const ReactionDone& onChanged) {
          if (PersonReaction* villager = self.get()) villager->ReactionCallback(reaction, onChanged);
        });
  else
    engine::Log::Error("PersonReaction on " + gameObject().path() + ": subTask is not set");
  // Home is where this object stands at start; Move sends the figure back here, whatever position
  // the figure itself had.
  initPos = transform().position();
  // Checked once only: a villager whose cap is reached later stays visible and merely stops
  // getting angry.
  engine::Tweens::DelayedCall(kCapCheckSeconds, [self] {
    PersonReaction* villager = self.get();
    if (villager && villager->Capped() && villager->people) villager->people->gameObject().SetActive(false);
  });
}

bool PersonReaction::Capped() const {
  // The cap itself already counts as reached: with levelCap 2 he can get angry at level 1 but not
  // at level 2.
  return PlayerLevel() >= levelCap;
}

void PersonReaction::ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged) {
  switch (currentReaction) {
    case Reaction::Angry:
      if (!Capped() && !enbaledEscape) {
        Angry(onChanged);
        return;
      }
      // A capped or fled villager still has to give control back, so he takes the Idle path with
      // its timed callback.
      [[fallthrough]];
    case Reaction::Idle:
      Idle();
      engine::Tweens::DelayedCall(static_cast<float>(kIdleHandBackSeconds), [onChanged] {
        if (onChanged) onChanged();
      });
      return;
    case Reaction::Cry:
      Crying(onChanged);
      return;
    // Happy gives no rewards and leaves the callback uncalled.
    case Reaction::Happy:
      return;
  }
}

void PersonReaction::SpawnRewardsTurned(bool fan) {
  const engine::GameObject* reward = resourcesPrefab.get();
  if (!reward) {
    engine::Log::Error("PersonReaction on " + gameObject().path() + ": resourcesPrefab is not set");
    return;
  }
  const SubTask* task = subTask.get();
  SpawnRewards(*reward, max, transform(), task ? task->GetOutLinePos() : nullptr,
               fan ? RewardTurn::Fan : RewardTurn::LikeSpawner);
}

void PersonReaction::Idle() {
  if (max > 0) SpawnRewardsTurned(true);
}

void PersonReaction::Crying(const ReactionDone& onChanged) {
  SpawnRewardsTurned(false);
  Play("Crying");
  if (onChanged) onChanged();
}

void PersonReaction::Angry(const ReactionDone& onChanged) {
  SpawnRewardsTurned(true);
  const SubTask* task = subTask.get();
  // Without a circle the goal is this object's own position, so Move has a goal to work with and
  // can still reach its callback.
  goalPos = task && task->GetOutLinePos() ? task->GetOutLinePos()->position() : transform().position();
  StartRoutine(Move(onChanged));
}

engine::Routine PersonReaction::Move(ReactionDone action) {
  PlayEffect(whamPs);
  Play("Walk");
  SetWalkLayer(1);
  // The lift does not pile up over repeated reactions, because Angry sets goalPos anew before each
  // Move.
  goalPos.y += kGoalLift;
  co_await WalkTo(goalPos, kArrivedAtGoal);
  Play("Stop");
  SetWalkLayer(0);
  EnabledAngryParticle(true);
  co_await engine::WaitForSeconds(kAngrySeconds);
  EnabledAngryParticle(false);
  Play("Walk");
  if (engine::GameObject* unlocked = unlockObject.get()) unlocked->SetActive(false);
  co_await WalkTo(initPos, kArrivedHome);
  Play("Idle");
  // Last on purpose: the task gets control back only once the figure is home.
  if (action) action();
}

engine::Routine PersonReaction::WalkTo(engine::Vector3 goal, float arrived) {
  if (!people) {
    engine::Log::Error("PersonReaction on " + gameObject().path() + ": people is not set");
    co_return;
  }
  // `people` is re-read after every wait: the figure may be destroyed meanwhile.
  while (people && engine::math::Distance(people->position(), goal) >= arrived) {
    // The step scales with frame time (speed 4 over 0.02 seconds is 0.08 units) and MoveTowards
    // stops at the goal instead of passing it.
    people->SetPosition(
        engine::math::MoveTowards(people->position(), goal, speed * engine::Time::deltaTime()));
    if (engine::Transform* figure = model.get()) figure->LookAt(goal);
    co_await engine::NextFrame();
  }
}

void PersonReaction::EnabledAngryParticle(bool isEnabled) {
  engine::ParticleSystem* fuming = angryPs.get();
  if (!fuming) return;
  fuming->gameObject().SetActive(isEnabled);
  if (isEnabled)
    fuming->Play();
  else
    fuming->Stop();
}

engine::Routine PersonReaction::Escape() {
  // WalkTo reads speed on every pass, so the new value also applies to a walk already under way.
  speed = kEscapeSpeed;
  enbaledEscape = true;
  Play("Drunk Run");
  PlayEffect(whamPs);
  if (engine::Transform* figure = people.get()) figure->gameObject().SetActive(false);
  co_await engine::WaitForSeconds(1);
}

void PersonReaction::Play(const char* state) {
  if (engine::Animator* figure = animator.get()) figure->Play(state);
}

void PersonReaction::SetWalkLayer(float weight) {
  if (engine::Animator* figure = animator.get()) figure->SetLayerWeight(1, weight);
}
