#include "village/chase_man.h"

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
  if (agent) agent->SetDestination(goal);
}

VILLAGE_COMPONENT(ChaseMan, fields) {
  fields.Field("speed", &ChaseMan::speed)
      .Field("animator", &ChaseMan::animator)
      .Field("target", &ChaseMan::target)
      .Field("agent", &ChaseMan::agent);
}
