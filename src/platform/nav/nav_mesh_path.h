#pragma once
// A path over the navigation mesh as the corners an agent walks through.
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class NavMeshPathStatus {
  PathComplete = 0,  // reaches the requested point
  PathPartial = 1,   // ends at the reachable point nearest to it
  PathInvalid = 2,   // no path (no mesh, or a point not near it)
};

struct NavMeshPath {
  std::vector<Vector3> corners;  // from the start point to the end point
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

  // Length of the polyline through the corners.
  float Length() const {
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += math::Distance(corners[i - 1], corners[i]);
    return length;
  }
  void Clear() {
    corners.clear();
    status = NavMeshPathStatus::PathInvalid;
  }
};

}  // namespace engine
