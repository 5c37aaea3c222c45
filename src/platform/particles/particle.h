#pragma once
// One live particle. Positions and velocities are in the system's simulation space (world, or the
// effect's own local space). A particle whose remaining lifetime is 0 or less dies at the next step.
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

struct Particle {
  Vector3 position{0};
  Vector3 velocity{0};
  float startLifetime = 1;
  float remainingLifetime = 1;
  float startSize = 1;
  Color startColor = Color::White();
  float rotation = 0;  // degrees about the view axis
  uint32_t randomSeed = 0;

  // Share of its life already lived, 0 at birth to 1 at death.
  float age01() const {
    return startLifetime > 0 ? math::Clamp01(1 - remainingLifetime / startLifetime) : 1.0f;
  }
};

}  // namespace engine
