#pragma once
// Measures the fundamental frequency of a steady stretch of sound from its rising zero crossings,
// interpolated between samples.
#include <vector>

#include "platform/audio/audio_clip.h"

namespace sound_testing {

// Hz over [fromFraction, toFraction] of the clip's length; 0 when fewer than two crossings.
inline double MeasureFundamental(const engine::AudioClip& clip, double fromFraction, double toFraction) {
  int first = static_cast<int>(clip.samples() * fromFraction);
  int last = static_cast<int>(clip.samples() * toFraction);
  std::vector<double> crossings;
  for (int i = first + 1; i < last; ++i) {
    float a = clip.Sample(i - 1, 0), b = clip.Sample(i, 0);
    if (a < 0.0f && b >= 0.0f) crossings.push_back(i - 1 + a / (a - b));
  }
  if (crossings.size() < 2) return 0.0;
  double periods = static_cast<double>(crossings.size() - 1);
  return periods * clip.frequency() / (crossings.back() - crossings.front());
}

}  // namespace sound_testing
