#pragma once
// An object that walks over the navigation mesh. The navigation system moves every agent on a
// Detour crowd once per frame, before the components' Update, and writes the result to the
// object's transform: position (plus `baseOffset` up) and, when `updateRotation` is set, a turn
// toward its motion of at most `angularSpeed` degrees per second.
//
// SetDestination asks for a path; it is planned at the next navigation step, so `pathPending` is
// true until then. While a path is followed `hasPath` is true and `remainingDistance` is its length
// from the agent to its end. The agent slows down before it is `stoppingDistance` from the end and
// stops there, keeping its path; reaching the end itself clears the path (`hasPath` false,
// `remainingDistance` 0). Before a destination's first path exists, `remainingDistance` is the
// straight-line distance to the destination.
//
// avoidancePriority (0..99, 0 most important): while every agent near it is less important, an agent
// keeps its course and the others make way for it. As soon as one neighbour is at least as important,
// it steers around all of its neighbours (Detour's avoidance takes all neighbours or none), less
// important ones included.
#include "platform/core/math.h"
#include "platform/nav/nav_agent_state.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/component.h"

namespace engine {

class NavigationSystem;

class NavMeshAgent : public Component {
 public:
  enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4,
  };

  float speed = 3.5f;        // units per second
  float angularSpeed = 120;  // degrees per second
  float acceleration = 8;    // units per second squared
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  float baseOffset = 0;        // height of the transform's pivot above the mesh
  int avoidancePriority = 50;  // 0..99
  ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  int areaMask = NavMesh::AllAreas;
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;  // slows to a stop and waits, keeping its path

  // Walks to the mesh point nearest to `target`. False when the agent is not on the mesh or no mesh
  // point is near the target (then the current path is kept). Before any mesh is baked the request
  // is kept and planned once the agent is placed.
  bool SetDestination(const Vector3& target);
  void ResetPath();
  // Moves the agent at once to the mesh point nearest `position`, dropping its path.
  bool Warp(const Vector3& position);

  Vector3 destination() const { return state_.destination; }
  bool pathPending() const { return state_.pathPending; }
  bool hasPath() const { return state_.hasPath; }
  NavMeshPathStatus pathStatus() const { return state_.pathStatus; }
  float remainingDistance() const;
  Vector3 velocity() const { return state_.velocity; }
  Vector3 desiredVelocity() const { return state_.desiredVelocity; }
  // The simulated position (the transform follows it when `updatePosition` is set).
  Vector3 nextPosition() const { return state_.nextPosition; }
  // The next corner of the path.
  Vector3 steeringTarget() const;
  bool isOnNavMesh() const { return state_.crowdSlot >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  void MeasurePendingLength() const;
  NavigationSystem* system_ = nullptr;
  NavAgentState state_;
};

}  // namespace engine
