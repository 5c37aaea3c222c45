/*
 * Keeps a villager wandering through two routines that start each other. Escape picks a spot and
 * waits until he is near it, Idle pauses, and both end in SwitchTo, which stores the next state
 * and starts its routine. Nothing moves until the worker task reports Idle. navMeshHit carries the
 * chosen spot from SetDestination to the arrival test in Escape.
 */
#include "village/escape_man.h"

#include "platform/loop/random.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/registry.h"
#include "village/state_out_of_range.h"

void EscapeMan::Start() {
  if (navMeshAgent) navMeshAgent->avoidancePriority = engine::Random::Range(0, 100);
  if (workerTask) {
    taskFeedback_ =
        workerTask->OnUnlockFeedback.Subscribe([this](Reaction reaction, std::function<void()> onChanged) {
          ReactionCallback(reaction, onChanged);
        });
  }
  // Overrides an authored state, so the first reaction begins with a walk, not a pause.
  currentState = State::Escape;
}

// The task is never handed back (onChanged is not called), so it does not reopen because of him.
void EscapeMan::ReactionCallback(Reaction currentReaction, const std::function<void()>& /*onChanged*/) {
  if (currentReaction != Reaction::Idle) return;
  if (auto start = StateIO()) start();
}

std::function<void()> EscapeMan::StateIO() {
  switch (currentState) {
    case State::Escape:
      return [this] { StartRoutine(Escape()); };
    case State::Idle:
      return [this] { StartRoutine(Idle()); };
  }
  // Reached only when the stored number matches no enumerator, such as 2.
  throw StateOutOfRange("EscapeMan", static_cast<int>(currentState));
}

void EscapeMan::SwitchTo(State next) {
  currentState = next;
  if (auto start = StateIO()) start();
}

engine::Routine EscapeMan::Escape() {
  // While the agent is still under way this picks nothing new, and the wait below measures against
  // the spot chosen earlier.
  RandomWander();
  co_await engine::Until([this] {
    return engine::math::Distance(transform().position(), navMeshHit.position) <= kArrivalDistance;
  });
  SwitchTo(State::Idle);
}

engine::Routine EscapeMan::Idle() {
  co_await engine::WaitForSeconds(kPause);
  SwitchTo(State::Escape);
}

// A new destination only once the agent has come to rest at the end of its walk (or has none).
void EscapeMan::RandomWander() {
  if (!navMeshAgent) return;
  engine::NavMeshAgent& agent = *navMeshAgent;
  if (agent.pathPending() || agent.remainingDistance() > agent.stoppingDistance) return;
  const engine::Vector3 velocity = agent.velocity();
  // The limit is a squared speed: 0.1 means about 0.32 units a second.
  if (!agent.hasPath() || engine::math::SqrMagnitude(velocity) <= kSettledSpeedSquared) SetDestination();
}

void EscapeMan::SetDestination() {
  if (rangeValue.empty()) return;
  const int count = static_cast<int>(rangeValue.size());
  // Both coordinates are drawn separately from one list, so the six default values make 36 points,
  // such as (8, -10), before sampling moves them onto the mesh.
  const float x = rangeValue[engine::Random::Range(0, count)];
  const float z = rangeValue[engine::Random::Range(0, count)];
  engine::NavMesh::SamplePosition(engine::Vector3(x, 0, z), kSampleRadius, kSampleAreaMask, navMeshHit);
  navMeshAgent->SetDestination(navMeshHit.position);
  if (animator) animator->SetLayerWeight(kRunningLayer, 1);
}

VILLAGE_COMPONENT(EscapeMan, fields) {
  fields.Field("navMeshAgent", &EscapeMan::navMeshAgent)
      .Field("workerTask", &EscapeMan::workerTask)
      .Field("animator", &EscapeMan::animator)
      .Field("currentState", &EscapeMan::currentState)
      .Field("rangeValue", &EscapeMan::rangeValue);
}
