#pragma once
// A data asset of text-keyed sounds.
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_dictionary.h"
#include "sound/audio_info.h"

namespace Wembric::Scripts::Data {

class StringKeySoundsData {
 public:
  StringKeySoundsData() = default;
  explicit StringKeySoundsData(std::vector<AudioInfo> list) : _list(std::move(list)) {}

  // Reads the asset from a JSON file ({"_list": [{"_name", "_clip", "_volume"}, ...]}). Throws
  // engine::SceneFileError naming the file.
  static StringKeySoundsData Load(const std::string& path);

  // A new dictionary built from the list.
  std::shared_ptr<AudioDictionary<std::string>> ToSoundModel() const;

  const std::vector<AudioInfo>& list() const { return _list; }

  static void Describe(engine::RecordFields<StringKeySoundsData>& fields) {
    fields.Field("_list", &StringKeySoundsData::_list);
  }

 private:
  std::vector<AudioInfo> _list;
};

}  // namespace Wembric::Scripts::Data
