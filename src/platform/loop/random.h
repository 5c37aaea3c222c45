#pragma once
// The engine's one seedable random source. Float ranges include both ends; integer ranges exclude
// the maximum.
#include <cstdint>
#include <random>

#include "platform/core/math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  static float value();  // [0, 1]
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();
  static Quaternion rotation();
  static std::mt19937& generator();
};

}  // namespace engine
