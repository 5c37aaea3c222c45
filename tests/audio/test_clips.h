#pragma once
// Small clips made in code for the audio tests.
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine::testing {

inline AudioClipPtr ConstantClip(float value, int frames, int frequency = 1000) {
  return std::make_shared<AudioClip>("constant", frequency, 1, std::vector<float>(frames, value));
}

// Sample i holds i / frames: reading positions shows up directly in the output.
inline AudioClipPtr RampClip(int frames, int frequency = 1000) {
  std::vector<float> samples(frames);
  for (int i = 0; i < frames; ++i) samples[i] = static_cast<float>(i) / frames;
  return std::make_shared<AudioClip>("ramp", frequency, 1, std::move(samples));
}

inline AudioClipPtr SineClip(double hertz, double seconds, int frequency = 44100, float amplitude = 0.5f) {
  std::vector<float> samples(static_cast<size_t>(seconds * frequency));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz * i / frequency));
  }
  return std::make_shared<AudioClip>("sine", frequency, 1, std::move(samples));
}

}  // namespace engine::testing
