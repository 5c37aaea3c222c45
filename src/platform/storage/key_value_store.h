#pragma once
// The persistent key-value store of integers and texts (a SQLite database in the data folder).
// Every Set is written through at once; Save() exists for callers that mirror the engine idiom.
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class KeyValueStore {
 public:
  // Opens (creating when needed) the database at `path`. A file that is not a usable database is
  // kept aside (SaveRecovery) and replaced by a fresh one. When even that fails the store works in
  // memory and logs an error naming the file.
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
  // Reads of the database so far (queries, and the check before each write), for tests that show a
  // path reads nothing.
  long long readCount() const { return readCount_; }

  // The store in the current data folder ("prefs.sqlite"), opened on first use; Reset() closes it so
  // that the next call reopens (tests switching folders, a restart in-process).
  static KeyValueStore& Default();
  static void ResetDefault();
  // Bumped whenever Default() opens a store: what is kept from the store follows a reopen or a new
  // data folder by comparing it.
  static unsigned long long DefaultGeneration();

 private:
  struct Value {
    bool isInt = false;
    long long intValue = 0;
    std::string text;
  };
  // Opens `path` into db_ (`opened` tells whether that much worked) and creates the table; returns
  // the SQLite result, with its message in `error`.
  int Open(const std::string& path, bool* opened, std::string* error);
  void Close();
  static bool Unusable(int code);
  std::optional<Value> Read(const std::string& key) const;
  void Write(const std::string& key, const Value& value);

  std::string path_;
  sqlite3* db_ = nullptr;
  mutable long long readCount_ = 0;
};

}  // namespace engine
