#pragma once
// A decoded sound: interleaved float samples in [-1, 1] at a sample rate, one or two channels.
// Clips are immutable once made and shared (std::shared_ptr<const AudioClip>) between the game
// thread and the audio thread. A clip read from a file may keep its encoded bytes and decode them on
// first use (AudioVoice::Play asks for that on the game thread), so that loading a scene decodes
// only what plays.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  // `samples` holds frames * channels values, interleaved. Throws std::invalid_argument when the
  // rate or channel count is not positive or the sample count is not a whole number of frames.
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
  // A clip of `frames` frames whose samples `decode` makes on first use; it must return exactly
  // frames * channels values and not throw (the source was checked when the clip was made).
  AudioClip(std::string name, int frequency, int channels, int frames,
            std::function<std::vector<float>()> decode);
  // A copy holds the decoded samples.
  AudioClip(const AudioClip& other);
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Sample rate in Hz.
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  // Number of frames (samples per channel).
  int samples() const { return frames_; }
  // Duration in seconds.
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  // The samples, decoding them first if that has not happened yet (thread-safe).
  const std::vector<float>& data() const {
    if (!decoded_.load(std::memory_order_acquire)) Decode();
    return data_;
  }
  bool decoded() const { return decoded_.load(std::memory_order_acquire); }

  float Sample(int frame, int channel) const {
    return data()[static_cast<size_t>(frame) * channels_ + channel];
  }
  // The frame's channels averaged (used when a stereo clip plays on a mono output).
  float MonoSample(int frame) const;

 private:
  std::string name_;
  int frequency_;
  int channels_;
  void Decode() const;

  int frames_;
  // Written once, by Decode under decodeMutex_, before decoded_ turns true.
  mutable std::vector<float> data_;
  mutable std::function<std::vector<float>()> decode_;
  mutable std::mutex decodeMutex_;
  mutable std::atomic<bool> decoded_{true};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
