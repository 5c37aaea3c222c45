/*
 * Works out an agent's speed limit, right of way and heading from its arguments alone, with no
 * state kept between calls. SpeedLimit relies on AtStoppingPoint to give 0 on arrival.
 */
#include "platform/nav/agent_steering.h"

#include <algorithm>
#include <cmath>

namespace engine::steering {

bool AtStoppingPoint(float remainingDistance, float stoppingDistance) {
  return remainingDistance <= std::max(stoppingDistance, kArrivalTolerance);
}

float SpeedLimit(const Approach& a) {
  if (a.speed <= 0 || AtStoppingPoint(a.remainingDistance, a.stoppingDistance)) return 0;
  const float slowDownRadius = 2 * a.radius;
  const float aim = std::max(a.stoppingDistance, kArrivalTolerance) - kStopMargin;
  // From v = sqrt(2 * a * d): with acceleration 8 and 1 left to the aim point, the agent may go at
  // most 4.
  const float braking =
      std::sqrt(2 * std::max(a.acceleration, 0.0f) * std::max(a.remainingDistance - aim, 0.0f));
  const float wanted = std::min(a.speed, braking);
  // With radius 0.5 and the end 0.5 away the scale is 0.5, so a wanted speed of 2 is handed over
  // as 4. The lower bound keeps the division finite at the end itself.
  const float crowdScale =
      a.endAmongCorners ? std::clamp(a.endDistance2D / slowDownRadius, 1e-3f, 1.0f) : 1.0f;
  const float ceiling = a.avoiding ? a.speed : a.speed * kMaxBoost;
  return std::min(wanted / crowdScale, ceiling);
}

bool KeepsCourse(int priority, std::span<const int> neighbourPriorities) {
  return std::none_of(neighbourPriorities.begin(), neighbourPriorities.end(),
                      [priority](int other) { return other <= priority; });
}

Quaternion TurnToward(const Quaternion& current, const Vector3& direction, float maxDegrees) {
  Vector3 flat{direction.x, 0, direction.z};
  if (math::SqrMagnitude(flat) < 1e-8f) return current;
  return math::RotateTowards(current, math::LookRotation(flat), maxDegrees);
}

}  // namespace engine::steering
