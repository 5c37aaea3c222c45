#pragma once
// Authored sounds grouped by key; every key keeps its entries in the order they were given.
#include <map>
#include <memory>
#include <vector>

#include "sound/audio_info.h"
#include "sound/list_extensions.h"

namespace Wembric::Scripts::Data {

template <class TId>
class AudioDictionary {
 public:
  using Entry = std::shared_ptr<const IAudioInfo<TId>>;

  AudioDictionary() = default;
  explicit AudioDictionary(const std::vector<Entry>& infos) {
    for (const Entry& info : infos) _dict[info->id()].push_back(info);
  }

  // The key's first entry, when there is one and its clip is present.
  bool TryGet(const TId& key, Entry& entry) const {
    entry.reset();
    auto found = _dict.find(key);
    if (found == _dict.end() || found->second.empty() || !found->second.front()->clip()) return false;
    entry = found->second.front();
    return true;
  }

  // A uniformly chosen entry of the key (clips are not examined).
  bool TryGetRandomly(const TId& key, Entry& entry) const {
    entry.reset();
    auto found = _dict.find(key);
    if (found == _dict.end() || found->second.empty()) return false;
    entry = ListExtensions::Random(found->second);
    return true;
  }

  // The entries of a key in authored order (empty for an unknown key).
  const std::vector<Entry>& EntriesOf(const TId& key) const {
    static const std::vector<Entry> none;
    auto found = _dict.find(key);
    return found == _dict.end() ? none : found->second;
  }

 private:
  std::map<TId, std::vector<Entry>> _dict;
};

}  // namespace Wembric::Scripts::Data
