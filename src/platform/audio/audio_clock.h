#pragma once
// The time base that audio sources measure playback against. In the game it is the game clock;
// tests and offline rendering step a ManualAudioClock.

namespace engine {

class AudioClock {
 public:
  virtual ~AudioClock() = default;
  // Seconds since an arbitrary origin; never decreases.
  virtual double Now() const = 0;
};

class ManualAudioClock : public AudioClock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace engine
