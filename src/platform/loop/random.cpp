/*
 * Draws random numbers, points and rotations from one shared generator that starts from a fixed
 * seed, so the same calls in the same order repeat until InitState reseeds it. An extra draw
 * anywhere shifts what follows.
 */
#include "platform/loop/random.h"

#include <cmath>

namespace engine {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(12345u);
  return generator;
}
}  // namespace

std::mt19937& Random::generator() {
  return Generator();
}

void Random::InitState(uint32_t seed) {
  Generator().seed(seed);
}

float Random::value() {
  // 24 random bits mapped onto [0, 1] with both ends reachable.
  return static_cast<float>(Generator()() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

int Random::Range(int min, int max) {
  // An empty range returns min without drawing, so Range(3, 3) gives 3 and leaves the sequence
  // where it was.
  if (max <= min) return min;
  std::uniform_int_distribution<int> distribution(min, max - 1);
  return distribution(Generator());
}

Vector3 Random::insideUnitSphere() {
  while (true) {
    Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (math::SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  while (true) {
    Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  while (true) {
    Vector3 p = insideUnitSphere();
    // Points within 0.01 of the centre are drawn again, as their length is too small to normalize
    // reliably.
    if (math::SqrMagnitude(p) > 1e-4f) return math::Normalized(p);
  }
}

Quaternion Random::rotation() {
  return math::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace engine
