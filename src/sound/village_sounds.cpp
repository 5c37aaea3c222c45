#include "sound/village_sounds.h"

#include "platform/audio/synth/synth_buffer.h"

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

constexpr int kEffectRate = 44100;

// A struck, bell-like note: bright partials that die away quickly over a warm fundamental.
Tone Bell(double hertz, double amplitude, double ring) {
  Tone tone;
  tone.frequency = hertz;
  tone.held = ring;
  tone.amplitude = amplitude;
  tone.envelope = Envelope{0.003, ring * 0.45, 0.0, ring * 0.5};
  tone.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.35, ring * 0.3}, Partial{3.0, 0.12, ring * 0.15},
                   Partial{4.16, 0.08, ring * 0.08}};
  return tone;
}

// Half of a footstep: a short filtered noise scuff.
NoiseBurst Scuff(FilterKind filter, double fromHertz, double toHertz, double q, double amplitude, double held,
                 uint32_t seed) {
  NoiseBurst burst;
  burst.held = held;
  burst.amplitude = amplitude;
  burst.envelope = Envelope{0.006, held * 0.6, 0.0, 0.03};
  burst.filter = filter;
  burst.q = q;
  burst.fromHertz = fromHertz;
  burst.toHertz = toHertz;
  burst.seed = seed;
  return burst;
}

}  // namespace

AudioClipPtr TakeItem() {
  // A round "pip": a quick slide up into a soft tone with a touch of octave, gone in 0.13 s.
  SynthBuffer buffer(kEffectRate, 0.14);
  Tone tone;
  tone.frequency = kTakeItemHertz;
  tone.glideFrom = kTakeItemHertz * 0.75;
  tone.glideSeconds = 0.025;
  tone.held = 0.09;
  tone.amplitude = 1.0;
  tone.envelope = Envelope{0.004, 0.07, 0.0, 0.04};
  tone.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.15, 0.04}, Partial{3.0, 0.04, 0.02}};
  buffer.Add(tone, 0.0);
  buffer.Normalize(0.45);
  return buffer.ToClip("se_take_item");
}

AudioClipPtr ConsumeItem() {
  // A short downward pop, light enough to repeat ten times a second while paying.
  SynthBuffer buffer(kEffectRate, 0.12);
  Tone tone;
  tone.frequency = 440.0;
  tone.glideFrom = 700.0;
  tone.glideSeconds = 0.05;
  tone.held = 0.06;
  tone.amplitude = 1.0;
  tone.envelope = Envelope{0.003, 0.05, 0.0, 0.04};
  tone.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.2, 0.02}};
  buffer.Add(tone, 0.0);
  buffer.Normalize(0.4);
  return buffer.ToClip("se_consume_item");
}

AudioClipPtr CompletedCraft() {
  // A rising C major arpeggio of bells closed by a soft shimmering chord.
  SynthBuffer buffer(kEffectRate, 2.1);
  const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) buffer.Add(Bell(NoteHertz(arpeggio[i]), 0.5, 0.7), 0.085 * i);
  for (int note : {84, 88, 91}) {  // C6 E6 G6
    Tone shimmer = Bell(NoteHertz(note), 0.22, 1.1);
    shimmer.vibratoRate = 6.0;
    shimmer.vibratoDepth = 0.003;
    buffer.Add(shimmer, 0.36);
  }
  buffer.Normalize(0.5);
  return buffer.ToClip("se_completed_craft");
}

AudioClipPtr Flip() {
  // Something tumbling over: an upward "whup" with a swish of air, then a soft landing.
  SynthBuffer buffer(kEffectRate, 0.45);
  Tone whup;
  whup.frequency = 720.0;
  whup.glideFrom = 240.0;
  whup.glideSeconds = 0.16;
  whup.held = 0.14;
  whup.amplitude = 0.6;
  whup.envelope = Envelope{0.01, 0.2, 0.0, 0.05};
  whup.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.2}};
  buffer.Add(whup, 0.0);

  NoiseBurst swish = Scuff(FilterKind::BandPass, 600.0, 3200.0, 1.2, 0.5, 0.16, 7);
  swish.envelope = Envelope{0.05, 0.2, 0.0, 0.06};
  buffer.Add(swish, 0.0);

  Tone landing;
  landing.frequency = 70.0;
  landing.glideFrom = 150.0;
  landing.glideSeconds = 0.06;
  landing.held = 0.06;
  landing.amplitude = 0.7;
  landing.envelope = Envelope{0.003, 0.05, 0.0, 0.06};
  landing.partials = {Partial{1.0, 1.0}, Partial{2.0, 0.4, 0.03}};
  buffer.Add(landing, 0.24);
  buffer.Add(Scuff(FilterKind::LowPass, 1500.0, 500.0, 0.7, 0.35, 0.04, 8), 0.24);
  buffer.Normalize(0.5);
  return buffer.ToClip("se_flip");
}

AudioClipPtr Cut() {
  // Scissors: two quick metallic snips, each a bright noise tick with a faint ring of the blades.
  SynthBuffer buffer(kEffectRate, 0.25);
  for (int snip = 0; snip < 2; ++snip) {
    double at = 0.09 * snip;
    NoiseBurst tick = Scuff(FilterKind::BandPass, 5200.0, 3800.0, 2.5, 0.9, 0.02, 21 + snip);
    tick.envelope = Envelope{0.001, 0.012, 0.0, 0.015};
    buffer.Add(tick, at);
    Tone ring;
    ring.frequency = 3150.0 - 120.0 * snip;
    ring.held = 0.03;
    ring.amplitude = 0.12;
    ring.envelope = Envelope{0.001, 0.03, 0.0, 0.04};
    ring.partials = {Partial{1.0, 1.0}, Partial{1.49, 0.6, 0.02}};
    buffer.Add(ring, at);
  }
  buffer.Normalize(0.4);
  return buffer.ToClip("se_cut");
}

AudioClipPtr FootStepSand() {
  // Heel and toe pressing into sand: dull, grainy and soft.
  SynthBuffer buffer(kEffectRate, 0.16);
  buffer.Add(Scuff(FilterKind::LowPass, 2200.0, 700.0, 0.8, 0.8, 0.05, 31), 0.0);
  buffer.Add(Scuff(FilterKind::LowPass, 1800.0, 600.0, 0.8, 0.5, 0.04, 32), 0.045);
  buffer.Normalize(0.35);
  return buffer.ToClip("se_footstep_sand");
}

AudioClipPtr FootStepGrass() {
  // A light swish of blades.
  SynthBuffer buffer(kEffectRate, 0.17);
  buffer.Add(Scuff(FilterKind::BandPass, 2600.0, 3400.0, 0.9, 0.9, 0.05, 41), 0.0);
  buffer.Add(Scuff(FilterKind::BandPass, 3000.0, 3800.0, 0.9, 0.5, 0.04, 42), 0.05);
  buffer.Normalize(0.3);
  return buffer.ToClip("se_footstep_grass");
}

AudioClipPtr FootStepStone() {
  // A firm tap on stone: a short click over a small low thump.
  SynthBuffer buffer(kEffectRate, 0.12);
  NoiseBurst click = Scuff(FilterKind::BandPass, 2400.0, 1800.0, 1.5, 0.7, 0.008, 51);
  click.envelope = Envelope{0.001, 0.006, 0.0, 0.012};
  buffer.Add(click, 0.0);
  Tone thump;
  thump.frequency = 90.0;
  thump.glideFrom = 140.0;
  thump.glideSeconds = 0.03;
  thump.held = 0.03;
  thump.amplitude = 0.5;
  thump.envelope = Envelope{0.002, 0.025, 0.0, 0.04};
  buffer.Add(thump, 0.0);
  buffer.Normalize(0.35);
  return buffer.ToClip("se_footstep_stone");
}

AudioClipPtr FootStepWood() {
  // A hollow knock on planks.
  SynthBuffer buffer(kEffectRate, 0.16);
  Tone knock;
  knock.frequency = 190.0;
  knock.held = 0.05;
  knock.amplitude = 0.8;
  knock.envelope = Envelope{0.002, 0.045, 0.0, 0.06};
  knock.partials = {Partial{1.0, 1.0}, Partial{2.31, 0.45, 0.03}, Partial{3.9, 0.15, 0.015}};
  buffer.Add(knock, 0.0);
  NoiseBurst contact = Scuff(FilterKind::BandPass, 1300.0, 1000.0, 1.2, 0.5, 0.01, 61);
  contact.envelope = Envelope{0.001, 0.008, 0.0, 0.015};
  buffer.Add(contact, 0.0);
  buffer.Normalize(0.35);
  return buffer.ToClip("se_footstep_wood");
}

const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes{
      {Sound::SE_TakeItem, "se_take_item.wav", 1.0, &TakeItem},
      {Sound::SE_ConsumeItem, "se_consume_item.wav", 0.8, &ConsumeItem},
      {Sound::SE_CompletedCraft, "se_completed_craft.wav", 1.0, &CompletedCraft},
      {Sound::SE_Flip, "se_flip.wav", 0.9, &Flip},
      {Sound::SE_Cut, "se_cut.wav", 0.9, &Cut},
      {Sound::SE_FootStepSand, "se_footstep_sand.wav", 0.7, &FootStepSand},
      {Sound::SE_FootStepGrass, "se_footstep_grass.wav", 0.7, &FootStepGrass},
      {Sound::SE_FootStepStone, "se_footstep_stone.wav", 0.7, &FootStepStone},
      {Sound::SE_FootStepWood, "se_footstep_wood.wav", 0.7, &FootStepWood},
      {Sound::BGM_Normal, "bgm_normal.wav", 0.6, &NormalTune},
  };
  return recipes;
}

}  // namespace village_sounds
