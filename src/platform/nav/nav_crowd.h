#pragma once
// The Detour crowd the agents move on: slots, per-mask query filters, avoidance quality presets,
// paths handed over from our own planning, and the step.
#include <DetourCrowd.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh.h"

namespace engine {

class NavCrowd {
 public:
  static constexpr int kMaxPathPolygons = 256;  // a crowd agent's corridor holds this many
  // Avoidance presets, by how many velocities they sample.
  static constexpr int kCheapestQuality = 0;
  static constexpr int kBestQuality = 3;

  NavCrowd(NavMesh& mesh, int capacity, float maxAgentRadius);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  NavMesh& mesh() const { return mesh_; }
  int capacity() const { return capacity_; }
  float maxAgentRadius() const { return maxAgentRadius_; }

  // Adds an agent at a point on the mesh; -1 when every slot is taken.
  int Add(const Vector3& position, const dtCrowdAgentParams& params);
  void Remove(int index);
  dtCrowdAgent& agent(int index) { return *crowd_->getEditableAgent(index); }
  // Slots in use (the crowd simulates every one of them).
  int activeAgentCount() const;
  void SetParams(int index, const dtCrowdAgentParams& params) {
    crowd_->updateAgentParameters(index, &params);
  }
  // The crowd's query filter slot for an area mask (slot 0, all areas, once the slots run out).
  int FilterFor(int areaMask);

  // Makes the agent follow `polygons` (starting at its current polygon) to `end`. `targetRef` is the
  // polygon the crowd replans toward when the corridor ends short of it.
  void Follow(int index, const std::vector<unsigned int>& polygons, const Vector3& end,
              unsigned int targetRef);
  // Drops the agent's path; it slows to a stop.
  void Stop(int index);
  // Puts a slot that stands for an obstacle (it has no path of its own) at the mesh point reached from
  // where it stood toward `position`, moving at `velocity`; returns that point.
  Vector3 Hold(int index, const Vector3& position, const Vector3& velocity);

  void Update(float deltaTime) { crowd_->update(deltaTime, nullptr); }

 private:
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
  };
  void SetUpAvoidancePresets();

  NavMesh& mesh_;
  int capacity_;
  float maxAgentRadius_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<int> filterMasks_;
};

}  // namespace engine
