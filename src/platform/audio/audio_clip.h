#pragma once
// A decoded sound: interleaved float samples in [-1, 1] at a sample rate, one or two channels.
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>) between the game
// thread and the audio thread.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `samples` holds frames * channels values, interleaved. Throws std::invalid_argument when the
  // rate or channel count is not positive or the sample count is not a whole number of frames.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

  const std::string& name() const { return name_; }
  // Sample rate in Hz.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Number of frames (samples per channel).
  int samples() const { return frames_; }
  // Duration in seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }

  float Sample(int frame, int channel) const {
    return data_[static_cast<size_t>(frame) * channels_ + channel];
  }
  // The frame's channels averaged (used when a stereo clip plays on a mono output).
  float MonoSample(int frame) const;

 private:
  std::string name_;
  int frequency_;
  int channels_;
  int frames_;
  std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
