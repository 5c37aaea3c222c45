#pragma once
// Rules the navigation system applies to every agent before each crowd step: how fast it may go
// near the end of its path, and whether it steers around its neighbours.
#include <span>

#include "platform/core/math.h"

namespace engine::steering {

// An agent this close to the end of its path has arrived.
inline constexpr float kArrivalTolerance = 0.05f;
// An agent brakes for a point this much closer than where it stops, so it gets there in finite time
// and comes to rest just inside.
inline constexpr float kStopMargin = 0.02f;
// How much faster than its speed an agent may be told to go to cancel the crowd's own slow-down.
inline constexpr float kMaxBoost = 4.0f;

struct Approach {
  float speed = 0;
  float acceleration = 0;
  float stoppingDistance = 0;
  float radius = 0.5f;
  float remainingDistance = 0;   // along the path to its end
  float endDistance2D = 0;       // horizontal straight-line distance to the path end
  bool endAmongCorners = false;  // the end is one of the few corners the crowd steers by
  bool avoiding = false;         // obstacle avoidance samples velocities up to the limit
};

// True once the agent is within its stopping distance of the path end (or at the end itself).
bool AtStoppingPoint(float remainingDistance, float stoppingDistance);

// The maximum speed to hand the crowd for the next step. The agent runs at `speed` and brakes at
// `acceleration` so as to stop at its stopping point (`stoppingDistance` from the path end, or the
// end itself). The crowd also scales its desired speed down linearly within two radii of the path
// end; the limit undoes that scaling (up to kMaxBoost times the speed, and not at all while
// avoiding, where a larger limit would coarsen the velocity samples) so that the braking above is
// the one that shows.
float SpeedLimit(const Approach& approach);

// Avoidance priority: 0 is the most important, 99 the least. An agent steers around the neighbours
// that are at least as important as itself (a lower or equal number) and ignores the others, which
// make way for it; with no such neighbour it keeps to its path.
bool KeepsCourse(int priority, std::span<const int> neighbourPriorities);

// `current` turned about the world's up axis toward the horizontal `direction` by at most `maxDegrees`.
Quaternion TurnToward(const Quaternion& current, const Vector3& direction, float maxDegrees);

}  // namespace engine::steering
