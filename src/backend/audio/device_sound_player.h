#pragma once
// Plays one clip on the sound card and returns when it has been heard (for `village sound --play`).
#include "platform/audio/audio_clip.h"

namespace engine {

// False, with an error log line, when no audio device opens.
bool PlayOnDevice(const AudioClip& clip);

}  // namespace engine
