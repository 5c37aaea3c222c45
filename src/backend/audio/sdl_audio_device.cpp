#include "backend/audio/sdl_audio_device.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log/log.h"

namespace engine {
namespace {

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Whether any sound output could be there. Without one, SDL tries every driver in turn, which takes a
// good tenth of a second before it gives up; a machine without sound cards or a sound server is told
// at once.
bool OutputMayExist() {
  for (const char* variable : {"SDL_AUDIODRIVER", "PULSE_SERVER", "AUDIODEV"})
    if (const char* value = std::getenv(variable); value && *value) return true;
  if (Exists("/dev/snd")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
      if (Exists(std::string(runtime) + socket)) return true;
  return false;
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
  Close();
}

bool SdlAudioDevice::Open(int frequency, int bufferFrames) {
  if (isOpen()) return true;
  if (!OutputMayExist()) {
    Log::Warning("audio: no sound card or sound server, playing without sound");
    return false;
  }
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
