/*
 * Builds a random zigzag of offsets once, in the constructor, and then only reads it. Each turn
 * reverses the previous direction, bends it at random and scales it by strength and fade. OffsetAt
 * interpolates between neighbouring points, so the same progress gives the same offset for the
 * life of the path.
 */
#include "platform/tween/shake_path.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/random.h"

namespace engine {
namespace {

constexpr float kHarmonicDeviationShare = 0.25f;

Vector3 AnyPerpendicular(const Vector3& direction) {
  // A helper nearly parallel to `direction` would give a cross product close to zero, which has no
  // usable direction; steep directions therefore use Right.
  Vector3 helper = std::abs(direction.y) < 0.9f ? math::Up() : math::Right();
  return math::Normalized(glm::cross(direction, helper));
}

// `direction` turned away from itself by up to `maxDegrees`, toward a random side.
Vector3 Deviate(const Vector3& direction, float maxDegrees) {
  float side = Random::Range(0.0f, 360.0f);
  float angle = Random::Range(0.0f, maxDegrees);
  // The first turn picks the side by spinning the axis around `direction`; the second tilts
  // `direction` about that axis.
  Vector3 axis = math::AngleAxis(side, direction) * AnyPerpendicular(direction);
  return math::Normalized(math::AngleAxis(angle, axis) * direction);
}

// Halfway through, the linear fade leaves 0.5 and the Harmonic cosine about 0.71.
float Amplitude(const ShakeSettings& settings, float progress) {
  if (!settings.fadeOut) return 1;
  if (settings.mode == ShakeRandomness::Harmonic) return std::cos(progress * math::kPi / 2);
  return 1 - progress;
}

Vector3 Snap(const Vector3& offset) {
  return {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
}

}  // namespace

ShakePath::ShakePath(const ShakeSettings& settings) : snapping_(settings.snapping) {
  // 10 vibrations per second for 1 s give 10 segments and 11 points. The minimum of 2 leaves at
  // least one point between the zero ends.
  int turns = std::max(2, static_cast<int>(std::lround(std::max(0, settings.vibrato) * settings.duration)));
  float randomness = std::clamp(settings.randomness, 0.0f, 180.0f);
  if (settings.mode == ShakeRandomness::Harmonic) randomness *= kHarmonicDeviationShare;

  points_.reserve(turns + 1);
  points_.push_back(Vector3(0));
  Vector3 direction = Random::onUnitSphere();
  for (int i = 1; i < turns; ++i) {
    if (i > 1) direction = Deviate(-direction, randomness);
    float amplitude = Amplitude(settings, static_cast<float>(i) / turns);
    Vector3 offset = direction * settings.strength * amplitude;
    points_.push_back(snapping_ ? Snap(offset) : offset);
  }
  points_.push_back(Vector3(0));
}

Vector3 ShakePath::OffsetAt(float progress) const {
  int segments = static_cast<int>(points_.size()) - 1;
  float along = std::clamp(progress, 0.0f, 1.0f) * segments;
  // With 10 segments, progress 0.25 lies at 2.5, halfway between points 2 and 3. At progress 1 the
  // limit keeps index + 1 inside the list.
  int index = std::min(static_cast<int>(along), segments - 1);
  Vector3 offset = glm::mix(points_[index], points_[index + 1], along - index);
  if (progress >= 1) return points_.back();
  // Points between two whole-unit turns are fractional, so they are rounded again.
  return snapping_ ? Snap(offset) : offset;
}

}  // namespace engine
