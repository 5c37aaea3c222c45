/*
 * Keeps a navigation agent running after a moving target. Start sets the agent's speed and the
 * running animation; Update turns to the target every frame but gives the agent a new destination
 * only when the last aim is out of date.
 */
#include "village/chase_man.h"

#include "platform/core/math.h"
#include "platform/scene/registry.h"

void ChaseMan::Start() {
  if (agent) agent->speed = speed;
  if (animator) {
    animator->Play("SlowRun");
    animator->SetLayerWeight(kChaseLayer, 1);
  }
}

void ChaseMan::Update() {
  if (!target) return;
  const engine::Vector3 goal = target->position();
  transform().LookAt(goal);
  engine::NavMeshAgent* legs = agent.get();
  if (!legs) return;
  // A target 0.2 from the last aim keeps the path; at 0.25 it is aimed at again. A refused
  // destination leaves aimed_ false, so the next frame retries.
  const bool stillAimed = aimed_ && engine::math::Distance(goal, aimedAt_) < kReaimDistance &&
                          engine::math::Distance(legs->destination(), aimedDestination_) < 1e-3f;
  if (stillAimed) return;
  aimed_ = legs->SetDestination(goal);
  aimedAt_ = goal;
  aimedDestination_ = legs->destination();
}

VILLAGE_COMPONENT(ChaseMan, fields) {
  fields.Field("speed", &ChaseMan::speed)
      .Field("animator", &ChaseMan::animator)
      .Field("target", &ChaseMan::target)
      .Field("agent", &ChaseMan::agent);
}
