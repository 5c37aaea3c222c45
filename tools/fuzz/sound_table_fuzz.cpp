// The sound table (sounds/SoundMasterData.json): its entries name sounds and WAV files of the assets.
#include "fuzz_target.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/scene/scene_loader.h"
#include "sound/sound_master_data.h"

namespace {

int FuzzSoundTable(const uint8_t* data, size_t size) {
  const std::string file = fuzz::WriteInput("input.json", data, size);
  try {
    auto table = SoundMasterData::Load(file);
    table->ToDictionary();
  } catch (const engine::SceneFileError&) {
    // the loader's answer to a broken file
  }
  engine::AudioClipLibrary::UnloadUnused();
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(sound_table, FuzzSoundTable)
