/*
 * Stores two opposite corners and derives centre, size and extents from them on request; points on
 * the faces count as inside.
 */
#pragma once
// An axis-aligned box in world space.
#include <algorithm>

#include "platform/core/math.h"

namespace engine {

struct Bounds {
  // A default box is the origin point, so growing it keeps the origin inside; start from a real
  // point instead.
  Vector3 min{0};
  Vector3 max{0};

  static Bounds FromCenterSize(const Vector3& center, const Vector3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const Vector3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  void Encapsulate(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void Encapsulate(const Bounds& other) {
    Encapsulate(other.min);
    Encapsulate(other.max);
  }
};

}  // namespace engine
