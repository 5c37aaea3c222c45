// The background tune: 16 bars in C major at 112 beats a minute, a flute-like melody over plucked
// offbeat chords, a round bass and a soft shaker and kick. Rendered with its ringing tail folded
// onto the start, so the clip loops without a seam.
#include <array>
#include <vector>

#include "platform/audio/synth/synth_buffer.h"
#include "sound/village_sounds.h"

namespace village_sounds {

using engine::AudioClipPtr;
using engine::synth::Envelope;
using engine::synth::FilterKind;
using engine::synth::NoiseBurst;
using engine::synth::NoteHertz;
using engine::synth::Partial;
using engine::synth::SynthBuffer;
using engine::synth::Tone;

namespace {

constexpr int kTuneRate = 22050;
constexpr double kBeatsPerMinute = 112.0;
// Seconds per beat, about 0.536. Starts and held lengths scale with it, while envelope times stay
// fixed. At this tempo and rate the 64 beats last exactly 756000 samples, so the loop point falls
// on a whole sample.
constexpr double kBeat = 60.0 / kBeatsPerMinute;
constexpr int kBars = 16;
constexpr int kBeatsPerBar = 4;

// Positions are absolute, so the bar is beat / 4: a note at beat 13.5 belongs to the fourth bar,
// which starts at beat 12.
struct Note {
  int midi;
  double beat;   // from the start of the tune
  double beats;  // held
};

// MIDI note numbers.
constexpr int B4 = 71, C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84, D6 = 86,
              E6 = 88;

// Each note starts where the one before it ends, up to beat 63, and the last beat is left free
// before the loop. Note starts have to stay below beat 64, where the loop ends.
const std::vector<Note>& Melody() {
  static const std::vector<Note> melody{
      // C, Am, F, G
      {E5, 0, 1},
      {G5, 1, 1},
      {C6, 2, 1.5},
      {G5, 3.5, 0.5},
      {A5, 4, 1},
      {G5, 5, 0.5},
      {E5, 5.5, 0.5},
      {C5, 6, 2},
      {F5, 8, 1},
      {A5, 9, 1},
      {C6, 10, 1},
      {A5, 11, 1},
      {G5, 12, 1.5},
      {F5, 13.5, 0.5},
      {E5, 14, 1},
      {D5, 15, 1},
      // C, Am, Dm, G
      {E5, 16, 1},
      {G5, 17, 1},
      {C6, 18, 1},
      {E6, 19, 1},
      {D6, 20, 1},
      {C6, 21, 0.5},
      {A5, 21.5, 0.5},
      {E5, 22, 2},
      {F5, 24, 1},
      {E5, 25, 0.5},
      {D5, 25.5, 0.5},
      {A5, 26, 1.5},
      {F5, 27.5, 0.5},
      {G5, 28, 2},
      {B5, 30, 1},
      {D6, 31, 1},
      // F, G, Em, Am
      {C6, 32, 1.5},
      {A5, 33.5, 0.5},
      {F5, 34, 1},
      {A5, 35, 1},
      {B5, 36, 1.5},
      {G5, 37.5, 0.5},
      {D5, 38, 1},
      {G5, 39, 1},
      {G5, 40, 1},
      {E5, 41, 1},
      {B4, 42, 1},
      {E5, 43, 1},
      {A5, 44, 1.5},
      {C6, 45.5, 0.5},
      {E6, 46, 2},
      // Dm, G, C, C
      {D6, 48, 1},
      {C6, 49, 0.5},
      {A5, 49.5, 0.5},
      {F5, 50, 1},
      {A5, 51, 1},
      {G5, 52, 1},
      {B5, 53, 1},
      {D6, 54, 1},
      {B5, 55, 1},
      {C6, 56, 3},
      {G5, 59, 0.5},
      {E5, 59.5, 0.5},
      {C5, 60, 1.5},
      {E5, 61.5, 0.5},
      {D5, 62, 1},
  };
  return melody;
}

struct Chord {
  int root;                  // bass note
  std::array<int, 3> tones;  // voiced around middle C
};

// One chord per bar.
const std::array<Chord, kBars>& Chords() {
  // Indexed by bar, in step with the melody's chord comments. A missing entry would be filled with
  // zeros without a compile error, so a larger kBars needs more chords here. The voicings stay
  // close together: from the first bar to the second only the top note moves, from 67 to 69.
  static const std::array<Chord, kBars> chords{{
      {48, {60, 64, 67}},
      {45, {60, 64, 69}},
      {41, {60, 65, 69}},
      {43, {59, 62, 67}},
      {48, {60, 64, 67}},
      {45, {60, 64, 69}},
      {50, {62, 65, 69}},
      {43, {59, 62, 67}},
      {41, {60, 65, 69}},
      {43, {59, 62, 67}},
      {40, {59, 64, 67}},
      {45, {60, 64, 69}},
      {50, {62, 65, 69}},
      {43, {59, 62, 67}},
      {48, {60, 64, 67}},
      {48, {60, 64, 67}},
  }};
  return chords;
}

Tone Flute(int midi, double beats) {
  Tone tone;
  tone.frequency = NoteHertz(midi);
  // Held for a little less than its written length, so that repeated notes are heard apart: one
  // beat lasts 0.536 s and is held for 0.493 s.
  tone.held = beats * kBeat * 0.92;
  tone.amplitude = 0.16;
  tone.envelope = Envelope{0.025, 0.6, 0.55, 0.09};
  tone.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.18}, Partial{3.0, 0.06}};
  tone.vibratoRate = 5.0;
  tone.vibratoDepth = 0.0025;
  return tone;
}

Tone Pluck(int midi) {
  Tone tone;
  tone.frequency = NoteHertz(midi);
  tone.held = 0.08;
  // Three plucks sound together on each offbeat, so their amplitudes add up to 0.135, still below
  // the melody's 0.16.
  tone.amplitude = 0.045;
  tone.envelope = Envelope{0.004, 0.12, 0.0, 0.12};
  tone.partials = {Partial{1.0, 1.0}, Partial{3.92, 0.12, 0.03}};  // a marimba-like overtone
  return tone;
}

Tone Bass(int midi, double beats) {
  Tone tone;
  tone.frequency = NoteHertz(midi);
  // Cut shorter than the melody notes: 1.5 beats are 0.804 s, of which 0.683 s is held.
  tone.held = beats * kBeat * 0.85;
  tone.amplitude = 0.17;
  tone.envelope = Envelope{0.006, 0.35, 0.3, 0.08};
  tone.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.5}, Partial{3.0, 0.15}};  // audible on small speakers
  return tone;
}

Tone Kick() {
  Tone tone;
  tone.frequency = 55.0;
  // The fast drop from 120 to 55 Hz is what makes this tone sound like a drum hit and not a low
  // note.
  tone.glideFrom = 120.0;
  tone.glideSeconds = 0.05;
  tone.held = 0.06;
  tone.amplitude = 0.16;
  tone.envelope = Envelope{0.002, 0.06, 0.0, 0.08};
  return tone;
}

NoiseBurst Shaker(double amplitude, uint32_t seed) {
  NoiseBurst burst;
  burst.held = 0.02;
  burst.amplitude = amplitude;
  burst.envelope = Envelope{0.004, 0.015, 0.0, 0.03};
  burst.filter = FilterKind::HighPass;
  burst.fromHertz = 6000.0;
  burst.toHertz = 7000.0;
  burst.seed = seed;
  return burst;
}

// Adds the whole accompaniment of one bar, which must be from 0 to kBars - 1 because the chord
// lookup is unchecked.
void AddBar(SynthBuffer& buffer, int bar) {
  const Chord& chord = Chords()[static_cast<size_t>(bar)];
  double barStart = bar * kBeatsPerBar * kBeat;
  buffer.Add(Bass(chord.root, 1.5), barStart);
  // The bass climbs from the root to its fifth and then its octave: 48, 55 and 60 in the first
  // bar. The last note starts at beat 3.5 for half a beat, so it ends at the bar line.
  buffer.Add(Bass(chord.root + 7, 1.0), barStart + 2 * kBeat);
  buffer.Add(Bass(chord.root + 12, 0.5), barStart + 3.5 * kBeat);
  for (int beat = 0; beat < kBeatsPerBar; ++beat) {
    double offbeat = barStart + (beat + 0.5) * kBeat;
    for (int tone : chord.tones) buffer.Add(Pluck(tone), offbeat);
    if (beat % 2 == 0) buffer.Add(Kick(), barStart + beat * kBeat);
    // Gives each shaker hit its own noise seed. A bar has 16 numbers and uses eight of them: 1 to
    // 8 in the first bar, 17 to 24 in the second. More than eight beats in a bar would make the
    // seeds overlap.
    uint32_t seed = static_cast<uint32_t>(bar * 16 + beat * 2 + 1);
    buffer.Add(Shaker(0.05, seed), barStart + beat * kBeat);
    buffer.Add(Shaker(0.03, seed + 1), offbeat);
  }
}

}  // namespace

AudioClipPtr NormalTune() {
  const double loopSeconds = kBars * kBeatsPerBar * kBeat;
  // The two extra seconds leave room for notes that ring past the loop end, which FoldTailInto
  // then brings back to the start.
  SynthBuffer buffer(kTuneRate, loopSeconds + 2.0);
  for (int bar = 0; bar < kBars; ++bar) AddBar(buffer, bar);
  for (const Note& note : Melody()) buffer.Add(Flute(note.midi, note.beats), note.beat * kBeat);
  buffer.FoldTailInto(loopSeconds);
  // The level is set after the fold, because adding the tail to the opening can change the loudest
  // peak.
  buffer.Normalize(0.5);
  return buffer.ToClip("bgm_normal");
}

}  // namespace village_sounds
