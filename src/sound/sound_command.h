#pragma once
// `village sound KEY --out FILE.wav [--pitch P]`: renders one sound of the sound table through
// the mixer, at the pitch given, into a WAV file, so that it can be checked without a speaker.
// A player function, when given, also plays it on a sound device.
#include <functional>
#include <string>

#include "platform/audio/audio_clip.h"

struct SoundCommandOptions {
  std::string key;     // a `Sound` name, e.g. "SE_TakeItem"
  std::string out;     // WAV file to write; empty: none
  float pitch = 1.0f;  // as the game's pitch: 1.5 is a fifth higher and shorter
  std::string table = "sounds/SoundMasterData.json";  // the sound table
};

// Plays a rendered clip and returns when it is over; false when no device could play it.
using SoundPlayerFunction = std::function<bool(const engine::AudioClip&)>;

// Exit code: 0 done, 1 the file could not be written or the sound not played, 2 bad arguments or
// a broken table or sound file (with a message naming it).
int RunSoundCommand(const SoundCommandOptions& options, const SoundPlayerFunction& play = nullptr);

// The entry's clip at `pitch` and `volume`, rendered through the mixer at the clip's own rate:
// one pass, length / pitch seconds.
engine::AudioClipPtr RenderSound(const engine::AudioClipPtr& clip, float volume, float pitch);
