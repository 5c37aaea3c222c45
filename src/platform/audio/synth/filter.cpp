/*
 * Filters a signal one sample at a time, recomputing the coefficients only when the frequency
 * changes. The last two inputs and outputs carry over between calls, so one object serves one
 * continuous signal.
 */
#include "platform/audio/synth/filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

Filter::Filter(FilterKind kind, double sampleRate, double q) : kind_(kind), sampleRate_(sampleRate), q_(q) {}

void Filter::Tune(double hertz) {
  // Keeps the frequency below half the sample rate: at 44100 Hz it stops at 19845 Hz.
  hertz = std::clamp(hertz, 10.0, sampleRate_ * 0.45);
  // tunedTo_ starts at -1, below the clamped range, so the first call computes the coefficients.
  if (hertz == tunedTo_) return;
  tunedTo_ = hertz;
  double w0 = 2.0 * std::numbers::pi * hertz / sampleRate_;
  double cosW = std::cos(w0);
  double alpha = std::sin(w0) / (2.0 * q_);
  double a0 = 1.0 + alpha;
  switch (kind_) {
    case FilterKind::LowPass:
      b0_ = (1.0 - cosW) / 2.0;
      b1_ = 1.0 - cosW;
      b2_ = b0_;
      break;
    case FilterKind::HighPass:
      b0_ = (1.0 + cosW) / 2.0;
      b1_ = -(1.0 + cosW);
      b2_ = b0_;
      break;
    case FilterKind::BandPass:  // 0 dB peak gain
      b0_ = alpha;
      b1_ = 0.0;
      b2_ = -alpha;
      break;
  }
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2.0 * cosW / a0;
  a2_ = (1.0 - alpha) / a0;
}

double Filter::Process(double input, double hertz) {
  Tune(hertz);
  double output = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older value moves first, before it is overwritten.
  x2_ = x1_;
  x1_ = input;
  y2_ = y1_;
  y1_ = output;
  return output;
}

}  // namespace engine::synth
