#pragma once
// The file behind a key-value store: a SQLite database with one table, opened checked (SqliteFile),
// read whole at open, and changed by whole sets of changes in one fully synced transaction. The store
// (frame thread) and the saver's writer thread share one per path through Shared(); the last holder's
// release closes it cleanly (the main file alone then holds everything).
#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/storage/save_batch.h"

namespace engine {

class KeyValueDatabase {
 public:
  // The database of `path`, opened on first use.
  static std::shared_ptr<KeyValueDatabase> Shared(const std::string& path);
  ~KeyValueDatabase();
  KeyValueDatabase(const KeyValueDatabase&) = delete;
  KeyValueDatabase& operator=(const KeyValueDatabase&) = delete;

  // Every stored key; empty when the file could not be opened (`openError` says why).
  std::map<std::string, StoredValue> ReadAll();
  // Applies the changes in one transaction. False with "cannot write <path>: <reason>" in `error`.
  bool Apply(const KeyChanges& changes, std::string& error);
  bool opened();
  std::string openError();

 private:
  explicit KeyValueDatabase(std::string path);
  bool OpenLocked();  // with mutex_ held

  const std::string path_;
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string openError_;
};

}  // namespace engine
