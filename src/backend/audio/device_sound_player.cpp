#include "backend/audio/device_sound_player.h"

#include <SDL.h>

#include <memory>

#include "backend/audio/sdl_audio_device.h"

namespace engine {

bool PlayOnDevice(const AudioClip& clip) {
  SdlAudioDevice device;
  if (!device.Open()) return false;
  auto shared = std::make_shared<AudioClip>(clip);
  device.mixer()->Publish({VoiceState{1, 1, shared, 1.0f, 1.0f, false, 0.0}});
  // The device plays in real time; a little extra lets the last buffer drain.
  SDL_Delay(static_cast<Uint32>(clip.length() * 1000.0f) + 250);
  device.Close();
  return true;
}

}  // namespace engine
