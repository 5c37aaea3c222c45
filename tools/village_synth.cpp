// Writes the village's synthesized sounds and the sound table that maps their keys to them into a
// folder (by default assets/sounds).
//   village_synth [--out FOLDER]
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/audio/wav_file.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"
#include "sound/sound_master_data.h"
#include "sound/village_sounds.h"

namespace {

float PeakOf(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.data()) peak = std::max(peak, std::fabs(sample));
  return peak;
}

// One entry per line, so that the table reads well and diffs cleanly.
std::string TableText() {
  std::string text = "{\n  \"_list\": [\n";
  const auto& recipes = village_sounds::Recipes();
  for (size_t i = 0; i < recipes.size(); ++i) {
    nlohmann::ordered_json entry;
    entry["_sound"] = ToString(recipes[i].key);
    entry["_audioClip"] = "sounds/" + recipes[i].fileName;
    entry["_volume"] = recipes[i].volume;
    text += "    " + entry.dump() + (i + 1 < recipes.size() ? ",\n" : "\n");
  }
  return text + "  ]\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = engine::Resources::AssetsDir() + "/sounds";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      folder = argv[++i];
    } else {
      std::fprintf(stderr, "usage: village_synth [--out FOLDER]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(folder);
  for (const village_sounds::Recipe& recipe : village_sounds::Recipes()) {
    engine::AudioClipPtr clip = recipe.make();
    std::string path = folder + "/" + recipe.fileName;
    if (!engine::WavFile::Save(path, *clip)) return 1;
    std::printf("%-40s %6.2f s  peak %.2f\n", path.c_str(), clip->length(), PeakOf(*clip));
  }
  std::string table = folder + "/" + SoundMasterData::kDefaultAssetName + ".json";
  if (!engine::FileIO::WriteAllText(table, TableText())) return 1;
  std::printf("%s\n", table.c_str());
  return 0;
}
