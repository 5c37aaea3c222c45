#pragma once
// The zigzag a shake follows: offsets from the start position, one per vibration, each heading back
// roughly the way the previous one came (within `randomness` degrees), and zero at both ends so that
// a shake always ends where it began.
#include <vector>

#include "platform/core/math.h"

namespace engine {

enum class ShakeRandomness {
  Full,      // every turn deviates anywhere within the randomness angle
  Harmonic,  // smaller deviations and a smooth fade: a more regular swing
};

struct ShakeSettings {
  float duration = 1;
  Vector3 strength{1};    // largest offset along each axis
  int vibrato = 10;       // vibrations per second
  float randomness = 90;  // degrees, 0..180
  bool snapping = false;  // offsets are whole units
  bool fadeOut = true;    // vibrations shrink toward the end
  ShakeRandomness mode = ShakeRandomness::Full;
};

class ShakePath {
 public:
  // Draws the turns from the engine's random source.
  explicit ShakePath(const ShakeSettings& settings);

  // Offset at `progress` (clamped to 0..1) along the path.
  Vector3 OffsetAt(float progress) const;
  // The turning points, the zero start and end included.
  const std::vector<Vector3>& points() const { return points_; }

 private:
  std::vector<Vector3> points_;
  bool snapping_;
};

}  // namespace engine
