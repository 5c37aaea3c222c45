#include "backend/audio/sdl_audio_device.h"

#include <string>

#include "platform/log/log.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

bool SdlAudioDevice::Open(int frequency, int bufferFrames) {
  if (isOpen()) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("audio: cannot start SDL audio: ") + SDL_GetError());
    return false;
  }
  subsystemStarted_ = true;

  SDL_AudioSpec wanted{};
  wanted.freq = frequency;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = static_cast<Uint16>(bufferFrames);
  wanted.callback = &SdlAudioDevice::FillStream;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    Log::Warning(std::string("audio: cannot open an audio device, playing without sound: ") + SDL_GetError());
    Close();
    return false;
  }
  // The callback only starts after unpausing, so the mixer is in place before it first runs.
  mixer_ = std::make_unique<AudioMixer>(obtained.freq, obtained.channels);
  Log::Info("audio: " + std::string(SDL_GetCurrentAudioDriver()) + " device at " +
            std::to_string(obtained.freq) + " Hz");
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
  }
  mixer_.reset();
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

void SdlAudioDevice::FillStream(void* userdata, Uint8* stream, int length) {
  auto* self = static_cast<SdlAudioDevice*>(userdata);
  int frames = length / static_cast<int>(sizeof(float) * self->mixer_->channels());
  self->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
