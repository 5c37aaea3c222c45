/*
 * Passes an agent's requests to the navigation system, which does the planning and fills state_.
 * The system is known only between OnEnable and OnDisable; outside that span SetDestination and
 * Warp return false and ResetPath does nothing. Path length and next corner are measured lazily,
 * when a getter first asks for them.
 */
#include "platform/nav/nav_mesh_agent.h"

#include "platform/loop/engine.h"
#include "platform/nav/navigation_system.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

bool NavMeshAgent::SetDestination(const Vector3& target) {
  return system_ && system_->RequestDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (system_) system_->ResetPath(*this);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  return system_ && system_->Warp(*this, position);
}

float NavMeshAgent::remainingDistance() const {
  // With no path to measure yet, the straight line stands in: from (0, 0, 0) to (3, 0, 4) it is 5.
  // An agent without a crowd slot has no simulated position, so its transform is used. A pending
  // request over an existing path skips this branch and reports the existing path's length.
  if (state_.pathPending && !state_.hasPath)
    return math::Distance(state_.crowdSlot >= 0 ? state_.nextPosition : transform().position(),
                          state_.destination);
  MeasurePendingLength();
  return state_.remainingDistance;
}

Vector3 NavMeshAgent::steeringTarget() const {
  MeasurePendingLength();
  return state_.steeringTarget;
}

// The system measures the path only when asked (the agent itself is never const).
void NavMeshAgent::MeasurePendingLength() const {
  if (state_.lengthPending && system_) system_->MeasurePendingLength(const_cast<NavMeshAgent&>(*this));
}

void NavMeshAgent::OnEnable() {
  system_ = &Engine::Current().System<NavigationSystem>();
  system_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
  if (system_) system_->RemoveAgent(*this);
  system_ = nullptr;
}

using Avoidance = NavMeshAgent::ObstacleAvoidanceType;
// The enum check names the first and last enumerators, so a value added outside them needs a
// change here. baseOffset has no limit and may be negative.
VILLAGE_COMPONENT(NavMeshAgent, fields) {
  fields.Field("speed", &NavMeshAgent::speed, fieldchecks::AtLeast(0))
      .Field("angularSpeed", &NavMeshAgent::angularSpeed, fieldchecks::AtLeast(0))
      .Field("acceleration", &NavMeshAgent::acceleration, fieldchecks::AtLeast(0))
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance, fieldchecks::AtLeast(0))
      .Field("radius", &NavMeshAgent::radius, fieldchecks::Positive())
      .Field("height", &NavMeshAgent::height, fieldchecks::Positive())
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("avoidancePriority", &NavMeshAgent::avoidancePriority, fieldchecks::IntBetween(0, 99))
      .Field(
          "obstacleAvoidanceType", &NavMeshAgent::obstacleAvoidanceType,
          fieldchecks::EnumBetween(Avoidance::NoObstacleAvoidance, Avoidance::HighQualityObstacleAvoidance))
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
