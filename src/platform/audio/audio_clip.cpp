/*
 * Builds clips from ready samples or from a decoder run on first use, rejecting bad rates, channel
 * counts and lengths with std::invalid_argument. The lazy constructor clears decoded_, which sends
 * the first data() call into Decode. Decode fills data_ once under the mutex; later readers see
 * the flag set and skip the lock.
 */
#include "platform/audio/audio_clip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(0),
      data_(std::move(samples)) {
  if (frequency_ <= 0) throw std::invalid_argument(name_ + ": sample rate must be positive");
  if (channels_ <= 0) throw std::invalid_argument(name_ + ": channel count must be positive");
  // Five stereo samples are rejected, six make 3 frames; the check above keeps this from dividing
  // by 0.
  if (data_.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument(name_ + ": sample count is not a whole number of frames");
  }
  frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
}

AudioClip::AudioClip(std::string name, int frequency, int channels, int frames,
                     std::function<std::vector<float>()> decode)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(frames),
      decode_(std::move(decode)) {
  if (frequency_ <= 0) throw std::invalid_argument(name_ + ": sample rate must be positive");
  if (channels_ <= 0) throw std::invalid_argument(name_ + ": channel count must be positive");
  if (frames_ < 0) throw std::invalid_argument(name_ + ": frame count must not be negative");
  if (!decode_) throw std::invalid_argument(name_ + ": no decoder");
  decoded_.store(false, std::memory_order_release);
}

// data() runs a pending decode in the source, so the copy needs no decoder and decoded_ keeps its
// default of true.
AudioClip::AudioClip(const AudioClip& other)
    : name_(other.name_),
      frequency_(other.frequency_),
      channels_(other.channels_),
      frames_(other.frames_),
      data_(other.data()) {}

void AudioClip::Decode() const {
  std::lock_guard lock(decodeMutex_);
  // Two threads can both find the flag clear; the one that waited for the lock returns here, as
  // decode_ is already empty.
  if (decoded_.load(std::memory_order_relaxed)) return;
  std::vector<float> samples = decode_();
  // A decoder that breaks its promise gets silence of the promised length rather than reads past the end.
  samples.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.0f);
  data_ = std::move(samples);
  decode_ = nullptr;  // frees the encoded bytes it held
  // Set last, with release order, so a thread that reads true also sees the filled data_.
  decoded_.store(true, std::memory_order_release);
}

float AudioClip::MonoSample(int frame) const {
  float sum = 0.0f;
  for (int channel = 0; channel < channels_; ++channel) sum += Sample(frame, channel);
  return sum / static_cast<float>(channels_);
}

}  // namespace engine
