#pragma once
// A second-order filter (the common "cookbook" biquad) whose cutoff may move from sample to
// sample, for noise sweeps in synthesized sounds.

namespace engine::synth {

enum class FilterKind { LowPass, HighPass, BandPass };

class Filter {
 public:
  Filter(FilterKind kind, double sampleRate, double q = 0.707);

  // Filters one sample with the cutoff (or centre) frequency `hertz`.
  double Process(double input, double hertz);

 private:
  void Tune(double hertz);

  FilterKind kind_;
  double sampleRate_;
  double q_;
  double tunedTo_ = -1.0;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace engine::synth
