/*
 * Computes a note's loudness from the time since it began, without stored state.
 */
#include "platform/audio/synth/envelope.h"

#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

// 0 → 1 along half a cosine: smooth at both ends.
double RaisedCosine(double x) {
  return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

}  // namespace

double Envelope::HeldLevel(double t) const {
  // An attack of 0 skips this branch, so there is no division by zero.
  if (t < attack) return RaisedCosine(t / attack);
  double sinceAttack = t - attack;
  return sustain + (1.0 - sustain) * std::exp(-sinceAttack / decay);
}

double Envelope::Level(double t, double held) const {
  if (t < 0.0) return 0.0;
  if (t < held) return HeldLevel(t);
  double sinceEnd = t - held;
  if (sinceEnd >= release) return 0.0;
  // Fades from the level reached at the note's end, so a note released during its attack does not
  // jump.
  return HeldLevel(held) * RaisedCosine(1.0 - sinceEnd / release);
}

}  // namespace engine::synth
