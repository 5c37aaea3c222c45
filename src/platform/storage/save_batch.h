#pragma once
// What one save unit hands to the disk: the whole new texts of some files and the changes to some
// key-value stores, all taken at one moment of the game. A unit lands whole or not at all
// (SaveJournal::Land); a newer unit merged into one not yet written gives a unit that is just as whole.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StoredValue {
  bool isInt = false;
  long long intValue = 0;
  std::string text;
  bool operator==(const StoredValue&) const = default;
};

// Changes to one key-value store. With `clearAll`, every key stored before goes first.
struct KeyChanges {
  bool clearAll = false;
  std::map<std::string, std::optional<StoredValue>> keys;  // no value: the key is deleted
  // `newer` came later: its changes win.
  void Merge(const KeyChanges& newer);
};

struct SaveBatch {
  std::map<std::string, std::string> files;  // path -> whole text
  std::map<std::string, KeyChanges> stores;  // store path -> changes

  bool empty() const { return files.empty() && stores.empty(); }
  std::size_t targetCount() const { return files.size() + stores.size(); }
  std::vector<std::string> Targets() const;
  // `newer` came later: its texts and changes win.
  void Merge(const SaveBatch& newer);

  // A self-checking byte form (the journal, the save ledger). Decode gives nothing for bytes that are
  // not a whole batch (cut short, altered, another kind of file).
  std::string Encode() const;
  static std::optional<SaveBatch> Decode(std::string_view bytes);
};

}  // namespace engine
