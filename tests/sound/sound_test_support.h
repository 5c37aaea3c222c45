#pragma once
// Shared pieces of the sound tests: an engine to run scenes in and clips made in code.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/loop/engine.h"
#include "sound/sound_master_data.h"

namespace sound_testing {

// A silent clip of `seconds` at 1 kHz.
inline engine::AudioClipPtr Clip(const char* name, double seconds) {
  return std::make_shared<engine::AudioClip>(name, 1000, 1,
                                             std::vector<float>(static_cast<size_t>(seconds * 1000)));
}

inline std::shared_ptr<const SoundMasterData> Table(std::vector<SoundMasterData::GameAudioInfo> entries) {
  return std::make_shared<SoundMasterData>(std::move(entries));
}

}  // namespace sound_testing
