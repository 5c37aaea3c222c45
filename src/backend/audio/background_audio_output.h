#pragma once
// Opens the sound device on a thread of its own, so that frames go on while the sound server answers;
// the audio system gets the device's mixer at the first frame after the device opened. Voices play on
// the game clock meanwhile, so a sound started before that is heard from where it has got to.
#include <SDL.h>

#include <atomic>

#include "backend/audio/sdl_audio_device.h"
#include "platform/audio/audio_system.h"

namespace engine {

class BackgroundAudioOutput {
 public:
  // Starts opening `device`, which must outlive this and be left alone until Poll attached it.
  explicit BackgroundAudioOutput(SdlAudioDevice& device);
  // Waits for the opening to end.
  ~BackgroundAudioOutput();
  BackgroundAudioOutput(const BackgroundAudioOutput&) = delete;
  BackgroundAudioOutput& operator=(const BackgroundAudioOutput&) = delete;

  // On the game thread: once the opening has ended, hands an opened device's mixer to `system` (once).
  // True from then on.
  bool Poll(AudioSystem& system);

 private:
  enum State { kOpening, kOpened, kFailed };
  static int Open(void* self);
  SdlAudioDevice& device_;
  // An SDL thread, so that SDL frees what it keeps per thread when it ends.
  SDL_Thread* thread_ = nullptr;
  std::atomic<int> state_{kOpening};
  bool done_ = false;
};

}  // namespace engine
