#include "platform/nav/navigation_system.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/nav/agent_steering.h"
#include "platform/nav/nav_areas.h"
#include "platform/nav/nav_bake_ahead.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_crowd_obstacle.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {
namespace {

// How far from the mesh an agent may stand when it is placed, re-seated after a rebuild (it may now
// be inside a new obstacle), and how far a destination may lie from the mesh.
Vector3 PlacementReach(const NavMeshAgent& agent) {
  float across = std::max(1.0f, 2 * agent.radius);
  return {across, std::max(1.0f, agent.height), across};
}
const Vector3 kReseatReach{5, 3, 5};
const Vector3 kDestinationReach{10, 10, 10};
// A transform this far from where the system put it was moved by someone else.
constexpr float kMovedThreshold = 1e-3f;
// Largest agent radius the crowd plans for (sizes its neighbour grid).
constexpr float kCrowdAgentRadius = 1.0f;
constexpr int kMaxMeasuredCorners = 32;
// A corridor that ends short of the destination is extended when its end is this close.
constexpr float kReplanAhead = 5.0f;
// The crowd steers by this many corners (its own first one is the start and is dropped).
constexpr int kCrowdCorners = DT_CROWDAGENT_MAX_CORNERS;
// The straight line to the path's end, less this, is surely no longer than the path through its
// corners (whose first and last points may sit a hair off the agent and the end).
constexpr float kBoundMargin = 0.25f;
constexpr float kNoBound = std::numeric_limits<float>::infinity();
// An obstacle further than this from the mesh point under it is off the mesh (nothing there to avoid
// it), and one that moved faster than kObstacleTeleportSpeed was put elsewhere, not walking.
constexpr float kObstacleOffMesh = 0.5f;
const Vector3 kObstacleReach{1, 2, 1};
constexpr float kObstacleTeleportSpeed = 30;
// Every agent steers round an obstacle: it counts as more important than any agent.
constexpr int kObstaclePriority = -1;

// How far from its end an agent's remaining length can change its speed limit: where it stops plus
// what it needs to brake from full speed (with a margin). Beyond it the limit is the full speed.
float BrakingReach(const NavMeshAgent& agent) {
  if (agent.speed <= 0) return -kNoBound;
  if (agent.acceleration <= 0) return kNoBound;
  return std::max(agent.stoppingDistance, steering::kArrivalTolerance) +
         agent.speed * agent.speed / (2 * agent.acceleration) + kBoundMargin;
}

Vector3 ToVector(const float* p) {
  return {p[0], p[1], p[2]};
}
float Distance2D(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}
bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector3 FeetOf(const NavMeshAgent& agent) {
  return agent.transform().position() - Vector3(0, agent.baseOffset, 0);
}

dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(NavAreas::IncludeFlags(areaMask));
  filter.setExcludeFlags(0);
  return filter;
}

// The crowd's avoidance preset an agent asks for (0 cheapest .. 3 best).
int RequestedQuality(const NavMeshAgent& agent) {
  return std::clamp(static_cast<int>(agent.obstacleAvoidanceType) - 1, 0, NavCrowd::kBestQuality);
}

// What one step asks of an agent's steering.
struct StepDetail {
  float speedLimit;
  bool avoiding;
  bool near;       // near the detail focus
  int quality;     // avoidance preset
  bool shortcuts;  // looks for a straighter line to the corner after next
};
// How far, in its radii, an agent looks for neighbours and walls to steer round: far from the focus
// it notices them later, and each step weighs fewer of them.
constexpr float kNearQueryRadii = 12;
constexpr float kFarQueryRadii = 6;

dtCrowdAgentParams ParamsFor(NavMeshAgent& agent, NavCrowd& crowd, const StepDetail& detail) {
  dtCrowdAgentParams params{};
  params.radius = std::max(agent.radius, 0.01f);
  params.height = std::max(agent.height, 0.01f);
  params.maxAcceleration = std::max(agent.acceleration, 0.0f);
  params.maxSpeed = detail.speedLimit;
  params.collisionQueryRange = params.radius * (detail.near ? kNearQueryRadii : kFarQueryRadii);
  params.pathOptimizationRange = params.radius * 30;
  params.separationWeight = 0;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
  if (detail.shortcuts) params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
  if (detail.avoiding) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  params.obstacleAvoidanceType = static_cast<unsigned char>(detail.quality);
  params.queryFilterType = static_cast<unsigned char>(crowd.FilterFor(agent.areaMask));
  params.userData = &agent;
  return params;
}

dtCrowdAgentParams ObstacleParams(const NavCrowdObstacle& obstacle) {
  dtCrowdAgentParams params{};
  params.radius = std::max(obstacle.radius, 0.01f);
  params.height = std::max(obstacle.height, 0.01f);
  params.maxAcceleration = 1e4f;  // its velocity is what it is told
  params.maxSpeed = 1e3f;
  params.collisionQueryRange = params.radius * 12;
  params.updateFlags = 0;
  params.queryFilterType = 0;
  return params;
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
  for (NavMeshAgent* agent : agents_) agent->system_ = nullptr;
  for (NavCrowdObstacle* obstacle : obstacles_) obstacle->system_ = nullptr;
  crowd_.reset();
}

void NavigationSystem::OnBeforeUpdate() {
  Step(Time::deltaTime());
}

// ---- mesh and crowd ----

void NavigationSystem::SetNavMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface* owner) {
  // LeaveCrowd reads positions and velocities from crowd_, so it must run before the crowd is
  // moved away. With a null mesh SeatAgents returns at once and the agents stay without slots.
  std::vector<Seat> seats = LeaveCrowd();
  std::unique_ptr<NavCrowd> oldCrowd = std::move(crowd_);
  std::unique_ptr<NavMesh> oldMesh = std::move(mesh_);
  mesh_ = std::move(mesh);
  meshOwner_ = mesh_ ? owner : nullptr;
  for (NavMeshAgent* agent : agents_) {
    agent->state_.offMeshReported = false;
    agent->state_.destinationRef = 0;  // polygons of the old mesh
  }
  SeatAgents(seats);
  // Locals are destroyed in reverse order of declaration, so without this line oldMesh would go
  // first.
  oldCrowd.reset();  // before its mesh
}

void NavigationSystem::RemoveNavMesh(const NavMeshSurface* owner) {
  if (mesh_ && meshOwner_ == owner) SetNavMesh(nullptr, nullptr);
}

std::vector<NavigationSystem::Seat> NavigationSystem::LeaveCrowd() {
  std::vector<Seat> seats;
  for (NavMeshAgent* agent : agents_) {
    NavAgentState& state = agent->state_;
    MeasurePendingLength(*agent);  // while its corridor is still there
    if (state.crowdSlot >= 0) {
      const dtCrowdAgent& crowdAgent = crowd_->agent(state.crowdSlot);
      seats.push_back({agent, ToVector(crowdAgent.npos), ToVector(crowdAgent.vel), true});
    } else {
      seats.push_back({agent, FeetOf(*agent), Vector3(0), false});
    }
    state.crowdSlot = -1;
  }
  for (NavCrowdObstacle* obstacle : obstacles_) obstacle->crowdSlot_ = -1;  // back at the next step
  bySlot_.clear();
  return seats;
}

void NavigationSystem::SeatAgents(const std::vector<Seat>& seats) {
  if (!mesh_) return;
  // Room for everyone up front: growing in the middle of the seating would seat the rest twice.
  while (capacity_ < static_cast<int>(seats.size() + obstacles_.size())) capacity_ *= 2;
  crowd_ = std::make_unique<NavCrowd>(*mesh_, capacity_, kCrowdAgentRadius);
  bySlot_.assign(capacity_, nullptr);
  for (const Seat& seat : seats) {
    NavMeshAgent& agent = *seat.agent;
    if (agent.state_.crowdSlot >= 0) continue;
    if (!Place(agent, seat.position, seat.wasPlaced ? kReseatReach : PlacementReach(agent))) continue;
    dtVcopy(crowd_->agent(agent.state_.crowdSlot).vel, &seat.velocity.x);
  }
}

void NavigationSystem::Grow() {
  std::vector<Seat> seats = LeaveCrowd();
  std::unique_ptr<NavCrowd> oldCrowd = std::move(crowd_);
  capacity_ *= 2;
  SeatAgents(seats);
}

// Puts the agent on the crowd at the mesh point nearest `position`; a destination it had is planned
// again at the next step.
bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position, const Vector3& reach) {
  NavMesh::Location spot = mesh_->FindNearest(position, reach, agent.areaMask);
  if (!spot) return false;
  dtCrowdAgentParams params =
      ParamsFor(agent, *crowd_, {agent.speed, true, true, RequestedQuality(agent), true});
  int slot = crowd_->Add(spot.point, params);
  if (slot < 0) {
    Grow();  // re-seats every agent, this one included
    return agent.state_.crowdSlot >= 0;
  }
  NavAgentState& state = agent.state_;
  state.crowdSlot = slot;
  bySlot_[slot] = &agent;
  state.offMeshReported = false;
  state.nextPosition = spot.point;
  if (state.hasDestination && (state.hasPath || state.pathPending)) state.pathPending = true;
  if (agent.updatePosition) {
    agent.transform().SetPosition(spot.point + Vector3(0, agent.baseOffset, 0));
    state.writtenPosition = agent.transform().position();
  }
  return true;
}

void NavigationSystem::Unplace(NavMeshAgent& agent) {
  NavAgentState& state = agent.state_;
  if (state.crowdSlot < 0) return;
  MeasurePendingLength(agent);
  crowd_->Remove(state.crowdSlot);
  bySlot_[state.crowdSlot] = nullptr;
  state.crowdSlot = -1;
  state.velocity = state.desiredVelocity = Vector3(0);
}

int NavigationSystem::crowdAgentCount() const {
  if (!crowd_) return 0;
  const auto held = std::count_if(obstacles_.begin(), obstacles_.end(),
                                  [](const NavCrowdObstacle* obstacle) { return obstacle->isOnCrowd(); });
  return crowd_->activeAgentCount() - static_cast<int>(held);
}

// ---- registration ----

NavBakeAhead& NavigationSystem::bakeAhead() {
  if (!bakeAhead_) bakeAhead_ = std::make_unique<NavBakeAhead>();
  return *bakeAhead_;
}

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
  if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
    surfaces_.push_back(&surface);
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
  surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &surface), surfaces_.end());
}

void NavigationSystem::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) != agents_.end()) return;
  // Listed before Place, because a Grow in there re-seats the agents in agents_ and must find this
  // one.
  agents_.push_back(&agent);
  agent.state_ = NavAgentState{};
  if (crowd_) Place(agent, FeetOf(agent), PlacementReach(agent));
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
  Unplace(agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavigationSystem::AddObstacle(NavCrowdObstacle& obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) != obstacles_.end()) return;
  obstacles_.push_back(&obstacle);
  obstacle.crowdSlot_ = -1;
  obstacle.measured_ = false;
  obstacle.velocity_ = Vector3(0);
}

void NavigationSystem::RemoveObstacle(NavCrowdObstacle& obstacle) {
  UnplaceObstacle(obstacle);
  obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &obstacle), obstacles_.end());
}

// ---- requests ----

bool NavigationSystem::RequestDestination(NavMeshAgent& agent, const Vector3& target) {
  if (!IsFinite(target)) return false;
  NavAgentState& state = agent.state_;
  if (!mesh_) {
    // Without a mesh the raw target is kept; the zero ref makes PlanPath look up its polygon once
    // there is one.
    state.hasDestination = state.pathPending = true;
    state.destination = target;
    state.destinationRef = 0;
    return true;
  }
  if (state.crowdSlot < 0) return false;
  NavMesh::Location end = mesh_->FindNearest(target, kDestinationReach, agent.areaMask);
  if (!end) return false;
  state.hasDestination = state.pathPending = true;
  state.destination = end.point;
  state.destinationRef = end.ref;
  state.destinationMask = agent.areaMask;
  return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  NavAgentState& state = agent.state_;
  state.ClearPath();
  state.hasDestination = false;
  if (state.crowdSlot >= 0) crowd_->Stop(state.crowdSlot);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, const Vector3& position) {
  // Checked before anything is changed, so a warp refused here leaves path and place as they were.
  // ResetPath then comes before Place, which would otherwise mark the old destination for
  // planning.
  if (!mesh_ || !IsFinite(position) || !mesh_->FindNearest(position, PlacementReach(agent), agent.areaMask))
    return false;
  ResetPath(agent);
  Unplace(agent);
  return Place(agent, position, PlacementReach(agent));
}

// ---- the step ----

void NavigationSystem::Step(float deltaTime) {
  BuildWaitingSurfaces();
  if (!crowd_) return;
  PlaceWaitingAgents();
  FollowMovedTransforms();
  PlanPaths();
  if (deltaTime <= 0) return;
  int substeps = std::min(static_cast<int>(std::ceil(deltaTime / kMaxStep)), kMaxSubsteps);
  float step = std::min(deltaTime / substeps, kMaxStep);
  MeasureObstacles(deltaTime);
  for (int i = 0; i < substeps; ++i) {
    HoldObstacles();
    PrepareStep();
    crowd_->Update(step);
    ReadBack(step);
  }
}

void NavigationSystem::BuildWaitingSurfaces() {
  std::vector<NavMeshSurface*> waiting;
  for (NavMeshSurface* surface : surfaces_)
    if (surface->buildOnStart && !surface->hasBeenBuilt()) waiting.push_back(surface);
  // BuildNavMesh marks a surface built even on failure, so it is tried once here. With several
  // waiting, the last successful bake provides the mesh.
  for (NavMeshSurface* surface : waiting) surface->BuildNavMesh();
}

void NavigationSystem::PlaceWaitingAgents() {
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& agent = *agents_[i];
    NavAgentState& state = agent.state_;
    if (state.crowdSlot >= 0 || Place(agent, FeetOf(agent), PlacementReach(agent)) || state.offMeshReported)
      continue;
    state.offMeshReported = true;
    Log::Warning("NavMeshAgent " + agent.gameObject().path() + ": not on the navigation mesh at " +
                 math::ToString(FeetOf(agent)) + "; it does not move until it is placed on the mesh");
  }
}

void NavigationSystem::FollowMovedTransforms() {
  for (NavMeshAgent* agent : agents_) {
    NavAgentState& state = agent->state_;
    if (state.crowdSlot < 0 || !agent->updatePosition) continue;
    if (math::Distance(agent->transform().position(), state.writtenPosition) <= kMovedThreshold) continue;
    // Leaving and re-entering the crowd gives a corridor that starts at the new position; Place
    // marks a path under way for planning.
    Unplace(*agent);
    Place(*agent, FeetOf(*agent), PlacementReach(*agent));  // off the mesh: reported by the next placement
  }
}

void NavigationSystem::PlanPaths() {
  for (NavMeshAgent* agent : agents_) {
    NavAgentState& state = agent->state_;
    if (state.crowdSlot < 0) continue;
    if (state.pathPending ||
        (state.hasPath && state.shortOfTarget && RemainingUpTo(*agent, kReplanAhead) < kReplanAhead))
      PlanPath(*agent);
  }
}

void NavigationSystem::PlanPath(NavMeshAgent& agent) {
  NavAgentState& state = agent.state_;
  NavMesh::Location end;
  // Reuses the polygon found earlier. A zero ref, left by a mesh change or by a request made
  // without a mesh, or a changed area mask calls for a new search.
  if (state.destinationRef != 0 && state.destinationMask == agent.areaMask) {
    end.ref = state.destinationRef;
    end.point = state.destination;
  } else {
    end = mesh_->FindNearest(state.destination, kDestinationReach, agent.areaMask);
  }
  const dtCrowdAgent& crowdAgent = crowd_->agent(state.crowdSlot);
  std::vector<dtPolyRef> polygons(NavCrowd::kMaxPathPolygons);
  int count = 0;
  dtStatus status = DT_FAILURE;
  dtQueryFilter filter = FilterFor(agent.areaMask);
  if (end) {
    state.destination = end.point;
    state.destinationRef = end.ref;
    state.destinationMask = agent.areaMask;
    status =
        mesh_->query().findPath(crowdAgent.corridor.getFirstPoly(), end.ref, crowdAgent.npos, &end.point.x,
                                &filter, polygons.data(), &count, NavCrowd::kMaxPathPolygons);
  }
  if (dtStatusFailed(status) || count == 0) {
    state.ClearPath();
    state.pathStatus = NavMeshPathStatus::PathInvalid;
    crowd_->Stop(state.crowdSlot);
    return;
  }
  polygons.resize(count);
  const bool truncated = dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
  const bool reachesEnd = polygons.back() == end.ref;
  Vector3 endPoint = end.point;
  // The path stops in another polygon, so the end is pulled to the point of that polygon closest
  // to the destination.
  if (!reachesEnd) mesh_->query().closestPointOnPoly(polygons.back(), &end.point.x, &endPoint.x, nullptr);
  crowd_->Follow(state.crowdSlot, polygons, endPoint, truncated ? end.ref : polygons.back());
  state.pathPending = false;
  state.hasPath = true;
  // A cut path counts as complete in pathStatus, since the rest is planned later; PathPartial is
  // left for a path that had room and still stopped elsewhere.
  state.shortOfTarget = truncated && !reachesEnd;
  state.pathStatus =
      reachesEnd || truncated ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  MeasurePath(agent);
  ArriveIfAtEnd(agent);
}

// How each obstacle moved since the last step (horizontally; a jump is no motion).
void NavigationSystem::MeasureObstacles(float deltaTime) {
  for (NavCrowdObstacle* obstacle : obstacles_) {
    const Vector3 feet = obstacle->transform().position();
    Vector3 velocity = obstacle->measured_ ? (feet - obstacle->lastPosition_) / deltaTime : Vector3(0);
    velocity.y = 0;
    if (!IsFinite(velocity) || math::Magnitude(velocity) > kObstacleTeleportSpeed) velocity = Vector3(0);
    obstacle->velocity_ = velocity;
    obstacle->lastPosition_ = feet;
    obstacle->measured_ = true;
  }
}

// Puts every obstacle where its object stands (off the crowd while it is off the mesh).
void NavigationSystem::HoldObstacles() {
  for (size_t i = 0; i < obstacles_.size(); ++i) {
    NavCrowdObstacle& obstacle = *obstacles_[i];
    const Vector3 feet = obstacle.transform().position();
    if (obstacle.crowdSlot_ >= 0 &&
        Distance2D(crowd_->Hold(obstacle.crowdSlot_, feet, obstacle.velocity_), feet) > kObstacleOffMesh)
      UnplaceObstacle(obstacle);
    if (obstacle.crowdSlot_ < 0) PlaceObstacle(obstacle);
  }
}

void NavigationSystem::PlaceObstacle(NavCrowdObstacle& obstacle) {
  const Vector3 feet = obstacle.transform().position();
  NavMesh::Location spot = mesh_->FindNearest(feet, kObstacleReach, NavMesh::AllAreas);
  if (!spot || Distance2D(spot.point, feet) > kObstacleOffMesh) return;
  const int slot = crowd_->Add(spot.point, ObstacleParams(obstacle));
  if (slot < 0) {
    Grow();  // the obstacles come back at the next step
    return;
  }
  obstacle.crowdSlot_ = slot;
  bySlot_[slot] = nullptr;
  crowd_->Hold(slot, feet, obstacle.velocity_);
}

void NavigationSystem::UnplaceObstacle(NavCrowdObstacle& obstacle) {
  if (obstacle.crowdSlot_ < 0 || !crowd_) return;
  crowd_->Remove(obstacle.crowdSlot_);
  obstacle.crowdSlot_ = -1;
}

void NavigationSystem::PrepareStep() {
  std::optional<Vector3> focus;
  if (const Transform* focusTransform = focus_.get()) focus = focusTransform->position();
  std::vector<int> neighbours;
  for (NavMeshAgent* agent : agents_) {
    NavAgentState& state = agent->state_;
    if (state.crowdSlot < 0) continue;
    const dtCrowdAgent& crowdAgent = crowd_->agent(state.crowdSlot);
    neighbours.clear();
    for (int i = 0; i < crowdAgent.nneis; ++i) {
      const NavMeshAgent* other = bySlot_[crowdAgent.neis[i].idx];
      neighbours.push_back(other ? other->avoidancePriority : kObstaclePriority);
    }
    int priority = std::clamp(agent->avoidancePriority, 0, 99);
    bool avoiding =
        agent->obstacleAvoidanceType != NavMeshAgent::ObstacleAvoidanceType::NoObstacleAvoidance &&
        !steering::KeepsCourse(priority, neighbours);
    float limit = agent->speed;
    if (agent->isStopped) {
      limit = 0;
    } else if (state.hasPath) {
      const float radius = std::max(agent->radius, 0.01f);
      // Whether the end is among the crowd's corners matters only within the crowd's slow-down radius.
      const float remaining = state.endDistance2D < 2 * radius + kBoundMargin
                                  ? RemainingUpTo(*agent, kNoBound)
                                  : RemainingUpTo(*agent, BrakingReach(*agent));
      limit = steering::SpeedLimit({agent->speed, agent->acceleration, agent->stoppingDistance, radius,
                                    remaining, state.endDistance2D,
                                    state.endAmongCorners && !state.shortOfTarget, avoiding});
    }
    const bool near = NearFocus(*agent, focus);
    const int quality = near ? RequestedQuality(*agent) : NavCrowd::kCheapestQuality;
    if (avoiding && quality < RequestedQuality(*agent)) ++cheapAvoidanceSteps_;
    // Far agents take turns looking for shortcuts, each on one step in kFarShortcutInterval.
    const bool shortcuts = near || (steps_ + state.crowdSlot) % kFarShortcutInterval == 0;
    if (!shortcuts) ++shortcutLooksSkipped_;
    crowd_->SetParams(state.crowdSlot,
                      ParamsFor(*agent, *crowd_, {limit, avoiding, near, quality, shortcuts}));
  }
  ++steps_;
}

bool NavigationSystem::NearFocus(const NavMeshAgent& agent, const std::optional<Vector3>& focus) {
  if (!focus) return true;
  const float dx = agent.state_.nextPosition.x - focus->x, dz = agent.state_.nextPosition.z - focus->z;
  return dx * dx + dz * dz <= kDetailRange * kDetailRange;
}

void NavigationSystem::ReadBack(float deltaTime) {
  for (NavMeshAgent* agent : agents_) {
    NavAgentState& state = agent->state_;
    if (state.crowdSlot < 0) continue;
    const dtCrowdAgent& crowdAgent = crowd_->agent(state.crowdSlot);
    state.nextPosition = ToVector(crowdAgent.npos);
    state.velocity = ToVector(crowdAgent.vel);
    state.desiredVelocity = ToVector(crowdAgent.dvel);
    WriteTransform(*agent, deltaTime);
    if (state.hasPath) {
      MeasurePath(*agent);
      ArriveIfAtEnd(*agent);
    }
  }
}

void NavigationSystem::WriteTransform(NavMeshAgent& agent, float deltaTime) {
  NavAgentState& state = agent.state_;
  Transform& transform = agent.transform();
  if (agent.updatePosition) {
    transform.SetPosition(state.nextPosition + Vector3(0, agent.baseOffset, 0));
    state.writtenPosition = transform.position();
  }
  // At a speed of 0.01 or less (1e-4 squared) the rotation is left as it is. The turn allowance
  // grows with the step: an angularSpeed of 120 over 0.05 seconds gives 6.
  if (agent.updateRotation && math::SqrMagnitude(state.velocity) > 1e-4f)
    transform.SetRotation(
        steering::TurnToward(transform.rotation(), state.velocity, agent.angularSpeed * deltaTime));
}

// What the speed limit and arrival need every step: the end's horizontal distance, and a lower
// bound on the path's length (the straight line to its end). The length itself waits until it may
// matter (RemainingUpTo) or is asked for.
void NavigationSystem::MeasurePath(NavMeshAgent& agent) {
  NavAgentState& state = agent.state_;
  const dtCrowdAgent& crowdAgent = crowd_->agent(state.crowdSlot);
  const Vector3 start = ToVector(crowdAgent.npos);
  const Vector3 target = ToVector(crowdAgent.corridor.getTarget());
  state.endDistance2D = Distance2D(start, target);
  state.remainingAtLeast = math::Distance(start, target) - kBoundMargin;
  state.lengthPending = true;
}

void NavigationSystem::MeasurePendingLength(NavMeshAgent& agent) {
  if (agent.state_.lengthPending && agent.state_.crowdSlot >= 0) MeasureLength(agent);
}

// The length of the rest of the path through its corners, and its first corner.
void NavigationSystem::MeasureLength(NavMeshAgent& agent) {
  NavAgentState& state = agent.state_;
  const dtCrowdAgent& crowdAgent = crowd_->agent(state.crowdSlot);
  const dtPathCorridor& corridor = crowdAgent.corridor;
  float points[kMaxMeasuredCorners * 3];
  unsigned char flags[kMaxMeasuredCorners];
  int count = 0;
  mesh_->query().findStraightPath(crowdAgent.npos, corridor.getTarget(), corridor.getPath(),
                                  corridor.getPathCount(), points, flags, nullptr, &count,
                                  kMaxMeasuredCorners);
  Vector3 start = ToVector(crowdAgent.npos);
  Vector3 target = ToVector(corridor.getTarget());
  float length = 0;
  for (int i = 1; i < count; ++i)
    length += math::Distance(ToVector(&points[(i - 1) * 3]), ToVector(&points[i * 3]));
  bool complete = count > 0 && (flags[count - 1] & DT_STRAIGHTPATH_END);
  if (count > 0 && !complete) length += math::Distance(ToVector(&points[(count - 1) * 3]), target);
  if (count == 0) length = math::Distance(start, target);
  state.remainingDistance = length;
  state.endAmongCorners = complete && count <= kCrowdCorners;
  state.steeringTarget = count > 1 ? ToVector(&points[3]) : target;
  state.lengthPending = false;
  ++lengthsMeasured_;
}

// The remaining length where it may be `limit` or less; otherwise a value above `limit`.
float NavigationSystem::RemainingUpTo(NavMeshAgent& agent, float limit) {
  NavAgentState& state = agent.state_;
  if (state.lengthPending && state.remainingAtLeast > limit) return state.remainingAtLeast;
  MeasurePendingLength(agent);
  return state.remainingDistance;
}

void NavigationSystem::ArriveIfAtEnd(NavMeshAgent& agent) {
  NavAgentState& state = agent.state_;
  if (state.shortOfTarget || RemainingUpTo(agent, steering::kArrivalTolerance) > steering::kArrivalTolerance)
    return;
  state.ClearPath();
  crowd_->Stop(state.crowdSlot);
}

}  // namespace engine
