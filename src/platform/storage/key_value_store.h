#pragma once
// The persistent key-value store of integers and texts (a SQLite database in the data folder). The
// store is read whole when opened and answers from memory; every Set goes to the saver (FileSaver) as a
// change of this store, so that a game run writes it on the saver's thread, fully synced, and an action
// that also changes a save file lands with it as one unit. Save() exists for callers that mirror the
// engine idiom.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/save_batch.h"

namespace engine {

class KeyValueDatabase;

class KeyValueStore {
 public:
  // Opens (creating when needed) the database at `path`. A file that is not a usable store (damaged,
  // a foreign write-ahead log, other tables, not a regular file) is kept aside and replaced by a fresh
  // one (SqliteFile). When the file cannot be opened at all, the store works from memory, logs an
  // error naming the file, and its writes count as failing saves.
  explicit KeyValueStore(const std::string& path);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();
  void Save() {}

  // Every entry, in key order: an integer or a text.
  struct Entry {
    std::string key;
    bool isInt = false;
    long long intValue = 0;
    std::string text;
  };
  std::vector<Entry> Entries() const;

  const std::string& path() const { return path_; }
  // Lookups so far (queries, and the check before each write; all answered from memory), for tests that
  // show a path reads nothing.
  long long readCount() const { return readCount_; }

  // The store in the current data folder ("prefs.sqlite"), opened on first use; Reset() closes it so
  // that the next call reopens (tests switching folders, a restart in-process). Closing hands what is
  // waiting to the disk first.
  static KeyValueStore& Default();
  static void ResetDefault();
  // Bumped whenever Default() opens a store: what is kept from the store follows a reopen or a new
  // data folder by comparing it.
  static unsigned long long DefaultGeneration();

 private:
  const StoredValue* Find(const std::string& key) const;
  void Write(const std::string& key, const StoredValue& value);

  std::string path_;
  std::shared_ptr<KeyValueDatabase> database_;
  std::map<std::string, StoredValue> values_;
  mutable long long readCount_ = 0;
};

}  // namespace engine
