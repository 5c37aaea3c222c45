#pragma once
// What the game side tells the mixer about one playing voice, once per frame.
#include <cstdint>

#include "platform/audio/audio_clip.h"

namespace engine {

struct VoiceState {
  uint64_t voiceId = 0;
  uint64_t playCount = 0;  // a new value means the voice was restarted
  AudioClipPtr clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  double position = 0.0;  // seconds into the clip when the state was taken
};

}  // namespace engine
