/*
 * Loads a list of text-keyed sounds from an asset file and copies its entries into a dictionary,
 * which therefore does not depend on the list staying alive.
 */
#include "sound/string_key_sounds_data.h"

#include "sound/data_asset.h"

namespace Wembric::Scripts::Data {

StringKeySoundsData StringKeySoundsData::Load(const std::string& path) {
  StringKeySoundsData data;
  sound_assets::ReadDataAsset(path, data);
  return data;
}

std::shared_ptr<AudioDictionary<std::string>> StringKeySoundsData::ToSoundModel() const {
  std::vector<AudioDictionary<std::string>::Entry> entries;
  entries.reserve(_list.size());
  for (const AudioInfo& info : _list) entries.push_back(std::make_shared<AudioInfo>(info));
  return std::make_shared<AudioDictionary<std::string>>(entries);
}

}  // namespace Wembric::Scripts::Data
