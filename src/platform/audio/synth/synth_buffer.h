#pragma once
// A mono buffer that synthesized notes and noise bursts are added into, then turned into a clip.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth/envelope.h"
#include "platform/audio/synth/filter.h"

namespace engine::synth {

// One sine component of a tone, at `ratio` times the tone's frequency. A positive `fade` (seconds)
// makes it die away faster than the envelope, as high partials of struck things do.
struct Partial {
  double ratio = 1.0;
  double amplitude = 1.0;
  double fade = 0.0;
};

struct Tone {
  double frequency = 440.0;  // Hz
  double held = 0.1;         // seconds the note is held before its release
  double amplitude = 0.5;
  Envelope envelope;
  std::vector<Partial> partials;  // none: a pure sine
  // Optional slide from `glideFrom` Hz to `frequency` over `glideSeconds` (exponential).
  double glideFrom = 0.0;
  double glideSeconds = 0.0;
  // Optional vibrato: rate in Hz and depth as a fraction of the frequency.
  double vibratoRate = 0.0;
  double vibratoDepth = 0.0;
};

struct NoiseBurst {
  double held = 0.05;
  double amplitude = 0.3;
  Envelope envelope;
  FilterKind filter = FilterKind::BandPass;
  double q = 0.707;
  // The filter's frequency moves from `fromHertz` to `toHertz` over the burst (exponential).
  double fromHertz = 2000.0;
  double toHertz = 2000.0;
  uint32_t seed = 1;
};

class SynthBuffer {
 public:
  SynthBuffer(int sampleRate, double seconds);

  int sampleRate() const { return sampleRate_; }
  int frames() const { return static_cast<int>(samples_.size()); }
  const std::vector<float>& samples() const { return samples_; }

  // Adds the tone starting `at` seconds in; parts past the end are dropped.
  void Add(const Tone& tone, double at);
  void Add(const NoiseBurst& burst, double at);

  // Scales the whole buffer so that its largest magnitude is `peak` (silence stays silence).
  void Normalize(double peak);
  float Peak() const;

  // For seamless loops: everything after `loopSeconds` is added onto the start and cut off, so
  // notes ringing over the loop point continue into the next pass.
  void FoldTailInto(double loopSeconds);

  AudioClipPtr ToClip(const std::string& name) const;

 private:
  void AddAt(int64_t frame, double value);

  int sampleRate_;
  std::vector<float> samples_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHertz(int midiNote);

}  // namespace engine::synth
