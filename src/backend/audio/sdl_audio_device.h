#pragma once
// The sound card, through SDL2. SDL's audio thread pulls samples from an AudioMixer; the game
// thread only publishes voices to that mixer (AudioSystem::Publish), so no game code runs on the
// audio thread.
#include <SDL.h>

#include <memory>

#include "platform/audio/audio_mixer.h"

namespace engine {

class SdlAudioDevice {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Opens the default output (stereo float; SDL may choose another rate) and starts pulling from
  // a mixer made for the obtained format. False, with a warning, when no device opens (the game then plays
  // silently).
  bool Open(int frequency = 44100, int bufferFrames = 1024);
  void Close();
  bool isOpen() const { return device_ != 0; }
  SDL_AudioDeviceID id() const { return device_; }

  // The mixer the device renders from; null while closed.
  AudioMixer* mixer() const { return mixer_.get(); }

  // SDL's audio callback; `userdata` is the device.
  static void FillStream(void* userdata, Uint8* stream, int length);

 private:
  SDL_AudioDeviceID device_ = 0;
  bool subsystemStarted_ = false;
  std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace engine
