#pragma once
// Result of a nearest-point query on the navigation mesh.
#include <limits>

#include "platform/core/math.h"

namespace engine {

struct NavMeshHit {
  // The point found; every coordinate is infinity when nothing was found.
  Vector3 position{std::numeric_limits<float>::infinity()};
  // Up vector of the polygon the point lies on.
  Vector3 normal{0, 0, 0};
  // Straight-line distance from the queried point to `position`.
  float distance = std::numeric_limits<float>::infinity();
  // Area mask bit of the polygon (1 << area), 0 when nothing was found.
  int mask = 0;
  bool hit = false;
};

}  // namespace engine
