/*
 * Runs one Detour crowd on a navigation mesh and hands it paths planned elsewhere, so agents steer
 * along given polygons. Filter slots and masks share one index: filterMasks_[i] is the area mask
 * of the crowd's filter i. Follow and Stop give an agent a target or take it away, Hold places a
 * slot directly, and the next Update works from what they left.
 */
#include "platform/nav/nav_crowd.h"

#include <DetourCommon.h>

#include <stdexcept>

#include "platform/nav/nav_areas.h"

namespace engine {

NavCrowd::NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius)
    : mesh_(mesh), capacity_(capacity), maxAgentRadius_(maxAgentRadius), crowd_(dtAllocCrowd()) {
  // A throw here still frees the crowd, because crowd_ is already a constructed member. The crowd
  // keeps a pointer to the Detour mesh, so the mesh must outlive it.
  if (!crowd_ || !crowd_->init(capacity, maxAgentRadius, &mesh.detourMesh()))
    throw std::runtime_error("navigation: cannot set up the crowd");
  SetUpAvoidancePresets();
  filterMasks_.push_back(NavMesh::AllAreas);
  crowd_->getEditableFilter(0)->setIncludeFlags(NavAreas::IncludeFlags(NavMesh::AllAreas));
}

NavCrowd::~NavCrowd() = default;

// Four qualities, from few velocity samples to many (slots 0..3).
void NavCrowd::SetUpAvoidancePresets() {
  dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
  struct Quality {
    unsigned char divisions, rings, depth;
  };
  // A sampling pattern has divisions * rings points plus its centre and is refined depth times:
  // slot 0 tries at most 5 * 2 + 1 = 11 velocities, slot 3 at most (7 * 3 + 1) * 3 = 66.
  const Quality qualities[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    params.velBias = i == 0 ? 0.5f : 0.4f;
    params.adaptiveDivs = qualities[i].divisions;
    params.adaptiveRings = qualities[i].rings;
    params.adaptiveDepth = qualities[i].depth;
    crowd_->setObstacleAvoidanceParams(i, &params);
  }
}

int NavCrowd::Add(const Vector3& position, const dtCrowdAgentParams& params) {
  const float point[3] = {position.x, position.y, position.z};
  return crowd_->addAgent(point, &params);
}

int NavCrowd::activeAgentCount() const {
  int active = 0;
  // getAgentCount gives the size of the slot table, free slots included, hence the check of the
  // active flag.
  for (int i = 0; i < crowd_->getAgentCount(); ++i) active += crowd_->getAgent(i)->active ? 1 : 0;
  return active;
}

void NavCrowd::Remove(int index) {
  crowd_->removeAgent(index);
}

int NavCrowd::FilterFor(int areaMask) {
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    if (filterMasks_[i] == areaMask) return static_cast<int>(i);
  if (filterMasks_.size() >= static_cast<size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) return 0;
  int slot = static_cast<int>(filterMasks_.size());
  filterMasks_.push_back(areaMask);
  crowd_->getEditableFilter(slot)->setIncludeFlags(NavAreas::IncludeFlags(areaMask));
  return slot;
}

void NavCrowd::Follow(int index, const std::vector<unsigned int>& polygons, const Vector3& end,
                      unsigned int targetRef) {
  dtCrowdAgent& a = agent(index);
  const float endPoint[3] = {end.x, end.y, end.z};
  a.corridor.setCorridor(endPoint, polygons.data(), static_cast<int>(polygons.size()));
  a.boundary.reset();
  a.targetRef = targetRef;
  dtVcopy(a.targetPos, endPoint);
  a.targetPathqRef = DT_PATHQ_INVALID;
  a.targetReplan = false;
  a.targetReplanTime = 0;
  // Marks the path as already found; a requesting state would make the crowd search for one of its
  // own.
  a.targetState = DT_CROWDAGENT_TARGET_VALID;
}

void NavCrowd::Stop(int index) {
  crowd_->resetMoveTarget(index);
  // The crowd keeps steering by the last desired velocity of an agent without a target.
  dtVset(agent(index).dvel, 0, 0, 0);
}

Vector3 NavCrowd::Hold(int index, const Vector3& position, const Vector3& velocity) {
  dtCrowdAgent& a = agent(index);
  a.corridor.movePosition(&position.x, &mesh_.query(), crowd_->getFilter(a.params.queryFilterType));
  dtVcopy(a.npos, a.corridor.getPos());
  // Neighbours' avoidance reads both vel and dvel, so a slot without a path needs them set by
  // hand.
  for (float* v : {a.vel, a.dvel, a.nvel}) dtVcopy(v, &velocity.x);
  a.desiredSpeed = dtVlen(a.dvel);
  return {a.npos[0], a.npos[1], a.npos[2]};
}

}  // namespace engine
