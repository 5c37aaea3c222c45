#pragma once
// Owns the navigation mesh and the Detour crowd, and moves the agents once per frame (before the
// components' Update). Each step: surfaces waiting for their first bake are baked, agents not yet on
// the mesh are placed, agents whose transform was moved by someone else follow it, requested paths
// are planned, then the crowd advances by the frame's game time and the results go to the
// transforms. The crowd never takes a step longer than kMaxStep, which would scatter the agents: a
// long frame is split into up to kMaxSubsteps steps, and beyond that the agents fall behind.
//
// Following a path costs the same however long it is: the length through the path's corners is
// measured only while the agent may be near enough its end for the length to matter (braking,
// arriving, extending a corridor), or when someone asks for it.
//
// A new mesh (a rebuild) re-seats every agent at its current position and re-plans its path, so
// agents keep walking across a rebuild. Meshes asked for ahead of their bake are baked on the
// system's worker (nav_bake_ahead.h), which ends with the system.
//
// Steering has a level of detail: once the game names a focus (the player), agents farther than
// kDetailRange from it steer round their neighbours with the cheapest velocity sampling (a sixth of
// the samples of the best), weigh the neighbours and walls within half the reach near ones do, and
// look for shortcuts along their corridor (a straight line to the corner after next) on one step in
// kFarShortcutInterval; nearer ones look every step, with the avoidance quality they ask for. Far
// agents still avoid each other and follow their paths; they only choose among fewer velocities,
// notice others later and straighten their corridor a few steps later.
//
// Obstacles (NavCrowdObstacle: the player, the villagers) take crowd slots too. Before every crowd
// step each one is put where its object stands, moving as its object moved over the frame; the crowd
// never moves them.
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/loop/engine_system.h"
#include "platform/scene/object.h"

namespace engine {

class NavBakeAhead;
class NavCrowd;
class NavMesh;
class NavCrowdObstacle;
class NavMeshAgent;
class NavMeshSurface;
class Transform;

class NavigationSystem : public EngineSystem {
 public:
  static constexpr float kMaxStep = 0.1f;
  static constexpr int kMaxSubsteps = 4;
  static constexpr float kDetailRange = 10.0f;
  static constexpr int kFarShortcutInterval = 4;

  NavigationSystem();
  ~NavigationSystem() override;

  NavMesh* navMesh() const { return mesh_.get(); }
  // Installs a baked mesh (null: no mesh) and re-seats the agents on it.
  void SetNavMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface* owner);
  // Drops the mesh if `owner` baked it.
  void RemoveNavMesh(const NavMeshSurface* owner);

  // The worker baking meshes ahead; started on first use.
  NavBakeAhead& bakeAhead();
  // Null until bakeAhead() started it.
  NavBakeAhead* bakeAheadIfStarted() const { return bakeAhead_.get(); }

  void AddSurface(NavMeshSurface& surface);
  void RemoveSurface(NavMeshSurface& surface);
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  void AddObstacle(NavCrowdObstacle& obstacle);
  void RemoveObstacle(NavCrowdObstacle& obstacle);

  bool RequestDestination(NavMeshAgent& agent, const Vector3& target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, const Vector3& position);

  // Agents the crowd simulates (every placed agent, once each; obstacles not counted).
  int crowdAgentCount() const;
  int crowdCapacity() const { return capacity_; }
  // Paths measured through their corners so far (each walks the path).
  long long pathLengthsMeasured() const { return lengthsMeasured_; }

  // Where avoidance is worth its full quality (null: everywhere).
  void SetDetailFocus(Transform* focus) { focus_ = focus; }
  // Agent steps so far that avoided with the cheapest sampling because they were far from the focus.
  long long cheapAvoidanceSteps() const { return cheapAvoidanceSteps_; }
  // Agent steps so far that did not look for a shortcut because the agent was far from the focus.
  long long shortcutLooksSkipped() const { return shortcutLooksSkipped_; }

  // Measures the path of an agent that so far only needed a bound on its length.
  void MeasurePendingLength(NavMeshAgent& agent);

  // One navigation step of `deltaTime` seconds of game time.
  void Step(float deltaTime);
  void OnBeforeUpdate() override;

 private:
  struct Seat {
    NavMeshAgent* agent;
    Vector3 position;
    Vector3 velocity;
    bool wasPlaced;
  };
  std::vector<Seat> LeaveCrowd();
  void SeatAgents(const std::vector<Seat>& seats);
  void Grow();
  bool Place(NavMeshAgent& agent, const Vector3& position, const Vector3& reach);
  void Unplace(NavMeshAgent& agent);
  void BuildWaitingSurfaces();
  void PlaceWaitingAgents();
  void FollowMovedTransforms();
  void PlanPaths();
  void PlanPath(NavMeshAgent& agent);
  void MeasureObstacles(float deltaTime);
  void HoldObstacles();
  void PlaceObstacle(NavCrowdObstacle& obstacle);
  void UnplaceObstacle(NavCrowdObstacle& obstacle);
  void PrepareStep();
  static bool NearFocus(const NavMeshAgent& agent, const std::optional<Vector3>& focus);
  void ReadBack(float deltaTime);
  void MeasurePath(NavMeshAgent& agent);
  void MeasureLength(NavMeshAgent& agent);
  float RemainingUpTo(NavMeshAgent& agent, float limit);
  void WriteTransform(NavMeshAgent& agent, float deltaTime);
  void ArriveIfAtEnd(NavMeshAgent& agent);

  std::unique_ptr<NavMesh> mesh_;
  const NavMeshSurface* meshOwner_ = nullptr;
  std::unique_ptr<NavCrowd> crowd_;
  int capacity_ = 32;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshAgent*> bySlot_;  // null for an obstacle's slot
  std::vector<NavCrowdObstacle*> obstacles_;
  std::vector<NavMeshSurface*> surfaces_;
  long long lengthsMeasured_ = 0;
  Ref<Transform> focus_;
  long long cheapAvoidanceSteps_ = 0;
  long long shortcutLooksSkipped_ = 0;
  long long steps_ = 0;
  std::unique_ptr<NavBakeAhead> bakeAhead_;  // declared last: it stops first
};

}  // namespace engine
