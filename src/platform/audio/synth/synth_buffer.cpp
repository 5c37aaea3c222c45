/*
 * Renders tones and filtered noise into a mono float buffer. Each Add call computes its sound
 * sample by sample and sums it onto what is there, so the order of calls hardly matters. Normalize
 * and FoldTailInto then work on the whole sum, and ToClip passes the samples to a new clip.
 */
#include "platform/audio/synth/synth_buffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Small deterministic white noise in [-1, 1].
class NoiseSource {
 public:
  // A zero state would stay zero through the shifts and XORs, so seed 0 is replaced.
  explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The largest state, 4294967295, maps to exactly 1.
    return static_cast<double>(state_) / 2147483647.5 - 1.0;
  }

 private:
  uint32_t state_;
};

// Covers equal pitch intervals in equal times: halfway from 200 to 800 Hz is 400 Hz. Both ends
// must be above 0.
double ExponentialSweep(double from, double to, double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  return from * std::pow(to / from, fraction);
}

}  // namespace

double NoteHertz(int midiNote) {
  return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

SynthBuffer::SynthBuffer(int sampleRate, double seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0, seconds) * sampleRate + 0.5), 0.0f) {}

// Drops frames outside the buffer, so sounds may start before it or ring past its end.
void SynthBuffer::AddAt(int64_t frame, double value) {
  if (frame >= 0 && frame < static_cast<int64_t>(samples_.size()))
    samples_[static_cast<size_t>(frame)] += value;
}

void SynthBuffer::Add(const Tone& tone, double at) {
  const int64_t first = std::llround(at * sampleRate_);
  const int64_t count = static_cast<int64_t>(std::ceil(tone.envelope.Length(tone.held) * sampleRate_));
  const double dt = 1.0 / sampleRate_;
  static const std::vector<Partial> kPureSine{Partial{}};
  const std::vector<Partial>& partials = tone.partials.empty() ? kPureSine : tone.partials;
  std::vector<double> phases(partials.size(), 0.0);  // in cycles, one per partial
  for (int64_t i = 0; i < count; ++i) {
    double t = i * dt;
    double hertz = tone.frequency;
    if (tone.glideFrom > 0.0 && tone.glideSeconds > 0.0) {
      hertz = ExponentialSweep(tone.glideFrom, tone.frequency, t / tone.glideSeconds);
    }
    if (tone.vibratoDepth > 0.0) hertz *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
    double sum = 0.0;
    for (size_t p = 0; p < partials.size(); ++p) {
      const Partial& partial = partials[p];
      bool audible = partial.ratio * hertz < 0.5 * sampleRate_;  // above Nyquist it would alias
      double fade = partial.fade > 0.0 ? std::exp(-t / partial.fade) : 1.0;
      if (audible) sum += partial.amplitude * fade * std::sin(kTwoPi * phases[p]);
      // The phase is summed step by step, even while the partial is inaudible. Taking frequency
      // times t instead would make the wave jump whenever a glide or vibrato changes the pitch.
      phases[p] += partial.ratio * hertz * dt;
      // Only the fraction of a cycle matters; dropping whole cycles keeps precision in long tones.
      phases[p] -= std::floor(phases[p]);
    }
    AddAt(first + i, tone.amplitude * tone.envelope.Level(t, tone.held) * sum);
  }
}

void SynthBuffer::Add(const NoiseBurst& burst, double at) {
  const int64_t first = std::llround(at * sampleRate_);
  const double length = burst.envelope.Length(burst.held);
  const int64_t count = static_cast<int64_t>(std::ceil(length * sampleRate_));
  NoiseSource noise(burst.seed);
  Filter filter(burst.filter, sampleRate_, burst.q);
  for (int64_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / sampleRate_;
    // A length of 0 gives a count of 0, so this division is not reached.
    double hertz = ExponentialSweep(burst.fromHertz, burst.toHertz, t / length);
    double filtered = filter.Process(noise.Next(), hertz);
    AddAt(first + i, burst.amplitude * burst.envelope.Level(t, burst.held) * filtered);
  }
}

float SynthBuffer::Peak() const {
  float peak = 0.0f;
  for (float sample : samples_) peak = std::max(peak, std::fabs(sample));
  return peak;
}

void SynthBuffer::Normalize(double peak) {
  float current = Peak();
  // Silence has no peak to divide by.
  if (current == 0.0f) return;
  float scale = static_cast<float>(peak / current);
  for (float& sample : samples_) sample *= scale;
}

void SynthBuffer::FoldTailInto(double loopSeconds) {
  size_t loopFrames = static_cast<size_t>(std::llround(loopSeconds * sampleRate_));
  // Rejects a zero divisor for the remainder below, and leaves a buffer that does not reach past
  // the loop point unchanged.
  if (loopFrames == 0 || loopFrames >= samples_.size()) return;
  // A tail longer than the loop wraps more than once: with 10 frames and a loop of 4, frames 4 to
  // 9 land on 0, 1, 2, 3, 0, 1.
  for (size_t i = loopFrames; i < samples_.size(); ++i)
    samples_[(i - loopFrames) % loopFrames] += samples_[i];
  samples_.resize(loopFrames);
}

AudioClipPtr SynthBuffer::ToClip(const std::string& name) const {
  return std::make_shared<AudioClip>(name, sampleRate_, 1, samples_);
}

}  // namespace engine::synth
