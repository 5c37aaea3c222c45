#pragma once
// Results of ray and sphere casts, and layer masks (bit n selects GameObject layer n).
#include <cstdint>
#include <limits>

#include "platform/core/math.h"

namespace engine {

class Collider;
class Transform;

namespace LayerMask {
inline constexpr int kEverything = -1;
inline constexpr int Of(int layer) {
  return static_cast<int>(1u << (layer & 31));
}
inline constexpr bool Includes(int mask, int layer) {
  return (static_cast<uint32_t>(mask) >> (layer & 31)) & 1u;
}
}  // namespace LayerMask

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

struct RaycastHit {
  Vector3 point{0};    // where the ray meets the surface (a sphere cast: where the sphere touches it)
  Vector3 normal{0};   // surface normal there, facing the caster
  float distance = 0;  // from the origin to `point` (a sphere cast: how far the sphere's centre travelled)
  Collider* collider = nullptr;

  Transform& transform() const;
};

}  // namespace engine
