#pragma once
// Run-time state of one navigation agent, kept by the navigation system.
#include "platform/core/math.h"
#include "platform/nav/nav_mesh_path.h"

namespace engine {

struct NavAgentState {
  int crowdSlot = -1;            // -1: not on the crowd (no mesh yet, or off the mesh)
  bool offMeshReported = false;  // warned once for the current mesh
  bool hasDestination = false;
  Vector3 destination{0};  // on the mesh once placed; as requested before a mesh exists
  // The polygon the destination was found on, for the mesh and area mask it was found with (0: none
  // known): planning then need not look for it again.
  unsigned int destinationRef = 0;
  int destinationMask = 0;
  bool pathPending = false;
  bool hasPath = false;
  NavMeshPathStatus pathStatus = NavMeshPathStatus::PathInvalid;
  // The path's length through its corners, the first corner and whether the end is among the few the
  // crowd steers by. Measuring them walks the path, so while the agent is far from its end only a
  // lower bound is kept (`remainingAtLeast`, the straight line) and they are measured when asked for
  // (`lengthPending`).
  float remainingDistance = 0;
  float remainingAtLeast = 0;
  bool lengthPending = false;
  float endDistance2D = 0;
  bool endAmongCorners = false;
  bool shortOfTarget = false;  // the corridor ends before the destination (path longer than it holds)
  Vector3 steeringTarget{0};
  Vector3 velocity{0};
  Vector3 desiredVelocity{0};
  Vector3 nextPosition{0};
  Vector3 writtenPosition{0};  // where the system last put the transform

  void ClearPath() {
    pathPending = false;
    hasPath = false;
    remainingDistance = 0;
    lengthPending = false;
    shortOfTarget = false;
  }
};

}  // namespace engine
