#pragma once
// Opening and closing the game's SQLite stores so that they check themselves:
//  - only a regular file is opened (no symlink, FIFO or device; its -wal and -shm neither);
//  - after opening, a quick check reads every page (a write-ahead log from another database shows up
//    here, replayed into damage) and the caller's check looks at the tables;
//  - a store that fails is kept aside as "<file>.bad-<UTC time>" with its write-ahead log, with a warning
//    naming the file, and a fresh store is started;
//  - a clean close copies the write-ahead log into the main file and removes it, so that the main file
//    alone is complete (a backup of it holds everything).
#include <sqlite3.h>

#include <functional>
#include <string>

namespace engine {

class SqliteFile {
 public:
  // Creates the tables of a fresh store (and runs at every open); false leaves the store unusable.
  using Schema = const char*;
  // Tells whether an opened store has the tables and columns the caller needs; `problem` says what not.
  using Expect = std::function<bool(sqlite3*, std::string& problem)>;

  // The opened store, or null with the reason in `error` (a folder that cannot be written, a full disk).
  // `kind` names the store in warnings ("key-value store").
  static sqlite3* OpenChecked(const std::string& path, const std::string& kind, Schema schema,
                              const Expect& expect, std::string& error);
  // Checkpoints the write-ahead log into the main file and closes; null is fine.
  static void CloseClean(sqlite3* db);
  // "ok", or what PRAGMA quick_check found.
  static std::string QuickCheck(sqlite3* db);
  // True when the table has every named column.
  static bool HasColumns(sqlite3* db, const std::string& table, std::initializer_list<const char*> columns);
};

}  // namespace engine
