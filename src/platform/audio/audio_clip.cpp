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
  if (data_.size() % static_cast<size_t>(channels_) != 0) {
    throw std::invalid_argument(name_ + ": sample count is not a whole number of frames");
  }
  frames_ = static_cast<int>(data_.size() / static_cast<size_t>(channels_));
}

float AudioClip::MonoSample(int frame) const {
  float sum = 0.0f;
  for (int channel = 0; channel < channels_; ++channel) sum += Sample(frame, channel);
  return sum / static_cast<float>(channels_);
}

}  // namespace engine
