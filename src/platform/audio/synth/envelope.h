#pragma once
// Amplitude envelope of a synthesized note: a raised-cosine attack (no click), an exponential
// decay toward the sustain level while the note is held, and a raised-cosine release after it.

namespace engine::synth {

struct Envelope {
  double attack = 0.005;  // seconds from silence to full level
  double decay = 0.2;     // time constant of the fall toward `sustain`, seconds
  double sustain = 0.0;   // level held while the note lasts, 0..1
  double release = 0.05;  // seconds from the note's end to silence

  // Level at `t` seconds after the note began, for a note held `held` seconds.
  double Level(double t, double held) const;
  // Seconds until the envelope is silent for a note held `held` seconds.
  double Length(double held) const { return held + release; }

 private:
  double HeldLevel(double t) const;
};

}  // namespace engine::synth
