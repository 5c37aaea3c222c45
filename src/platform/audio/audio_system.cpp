#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/loop/engine.h"

namespace engine {

double GameTimeClock::Now() const {
  return engine_.clock().time;
}

AudioSystem::AudioSystem()
    : gameClock_(std::make_unique<GameTimeClock>(Engine::Current())), clock_(*gameClock_) {}

void AudioSystem::Register(const AudioVoice& voice) {
  if (std::find(voices_.begin(), voices_.end(), &voice) == voices_.end()) voices_.push_back(&voice);
}

void AudioSystem::Unregister(const AudioVoice& voice) {
  std::erase(voices_, &voice);
}

std::vector<VoiceState> AudioSystem::PlayingVoices() const {
  std::vector<VoiceState> playing;
  for (const AudioVoice* voice : voices_) {
    if (!voice->isPlaying()) continue;
    const float gain = busGain(voice->bus());
    if (gain <= 0.0f) continue;
    playing.push_back(VoiceState{voice->id(), voice->playCount(), voice->clip(), voice->volume() * gain,
                                 voice->pitch(), voice->loop(), voice->time()});
  }
  return playing;
}

void AudioSystem::SetBusGain(AudioBus bus, float gain) {
  busGains_[static_cast<int>(bus)] = std::clamp(gain, 0.0f, 1.0f);
}

void AudioSystem::Publish() const {
  if (!output_) return;
  // A paused application (window unfocused or minimised) is silent until it resumes.
  Engine* engine = Engine::CurrentOrNull();
  if (engine && engine->applicationPaused()) {
    output_->Publish({});
    return;
  }
  std::vector<VoiceState> playing = PlayingVoices();
  // A clip read from a file decodes here, in the game thread, the first time it reaches a mixer: never on
  // the audio thread, and never at all in runs that render no sound.
  for (const VoiceState& voice : playing)
    if (voice.clip) voice.clip->data();
  output_->Publish(std::move(playing));
}

}  // namespace engine
