/*
 * Keeps one SQLite connection per path and runs reads and changes through it under a mutex.
 * Shared() hands out the database already open for a path or makes one, whose constructor tries
 * the open at once. A failed open leaves db_ null: ReadAll() then returns an empty map, while
 * Apply() tries the open again before writing. Apply() turns one set of changes into one
 * transaction, which commits whole or is rolled back with the reason in `error`.
 */
#include "platform/storage/key_value_database.h"

#include <cstring>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/sqlite_file.h"

namespace engine {
namespace {

// Making the empty table is not waited for on the disk (a new store cut short by a power loss holds
// nothing and is replaced like any unusable one); every change after it is.
constexpr const char* kSchema =
    "PRAGMA synchronous=OFF;"
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, is_int INTEGER NOT NULL, "
    "int_value INTEGER NOT NULL DEFAULT 0, text_value TEXT NOT NULL DEFAULT '');"
    "PRAGMA synchronous=FULL;";

// Passed to OpenChecked() as the test of the table's layout; a false comes with a text that ends
// up in openError_.
bool ExpectPrefsTable(sqlite3* db, std::string& problem) {
  if (SqliteFile::HasColumns(db, "prefs", {"key", "is_int", "int_value", "text_value"})) return true;
  problem = "its table prefs lacks the columns key, is_int, int_value, text_value";
  return false;
}

// The map holds weak pointers, so being listed here does not keep a database open; only its users
// do. The mutex guards the map, not the databases in it.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<KeyValueDatabase>> open;
};
Registry& Databases() {
  static Registry registry;
  return registry;
}

// The result is taken before the reset, and the reset is what lets Apply() bind the same prepared
// statement again for the next key. Neither statement returns rows, so SQLITE_DONE is the one good
// outcome.
bool Step(sqlite3_stmt* statement) {
  const int code = sqlite3_step(statement);
  sqlite3_reset(statement);
  return code == SQLITE_DONE;
}

}  // namespace

std::shared_ptr<KeyValueDatabase> KeyValueDatabase::Shared(const std::string& path) {
  Registry& registry = Databases();
  std::lock_guard lock(registry.mutex);
  // A path not seen before and one whose database has since closed look alike here: lock() gives
  // null for both, and a new database is made.
  if (std::shared_ptr<KeyValueDatabase> found = registry.open[path].lock()) return found;
  // The constructor is private, so make_shared cannot reach it. It runs with the registry locked,
  // so two threads asking for the same path cannot both open it.
  std::shared_ptr<KeyValueDatabase> database(new KeyValueDatabase(path));
  registry.open[path] = database;
  return database;
}

KeyValueDatabase::KeyValueDatabase(std::string path) : path_(std::move(path)) {
  std::lock_guard lock(mutex_);
  OpenLocked();
}

// Runs once the last shared pointer is gone, when no other thread can be inside a method, so
// mutex_ is not taken.
KeyValueDatabase::~KeyValueDatabase() {
  SqliteFile::CloseClean(db_);
}

// Does nothing when already open, so Apply() can call it before each write; after a failure it is
// a fresh try, and openError_ then holds the newest reason.
bool KeyValueDatabase::OpenLocked() {
  if (db_) return true;
  std::string error;
  db_ = SqliteFile::OpenChecked(path_, "key-value store", kSchema, ExpectPrefsTable, error);
  if (!db_) openError_ = "cannot open the key-value store " + path_ + ": " + error;
  return db_ != nullptr;
}

bool KeyValueDatabase::opened() {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

std::string KeyValueDatabase::openError() {
  std::lock_guard lock(mutex_);
  return openError_;
}

std::map<std::string, StoredValue> KeyValueDatabase::ReadAll() {
  std::lock_guard lock(mutex_);
  std::map<std::string, StoredValue> values;
  if (!db_) return values;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, is_int, int_value, text_value FROM prefs", -1, &statement,
                         nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      // These pointers belong to the statement and hold only until its next step, so both texts
      // are copied into the map within this round.
      const unsigned char* key = sqlite3_column_text(statement, 0);
      const unsigned char* text = sqlite3_column_text(statement, 3);
      StoredValue value;
      value.isInt = sqlite3_column_int(statement, 1) != 0;
      value.intValue = sqlite3_column_int64(statement, 2);
      value.text = text ? reinterpret_cast<const char*>(text) : "";
      values[key ? reinterpret_cast<const char*>(key) : ""] = std::move(value);
    }
  } else {
    Log::Error("key-value store " + path_ + ": cannot read: " + sqlite3_errmsg(db_));
  }
  sqlite3_finalize(statement);
  return values;
}

bool KeyValueDatabase::Apply(const KeyChanges& changes, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!OpenLocked()) {
    error = "cannot write " + path_ + ": " + openError_;
    return false;
  }
  // Checked before BEGIN, so this early return leaves no transaction open.
  if (const int simulated = FileIO::SimulatedWriteFailure()) {
    error = "cannot write " + path_ + ": " + std::strerror(simulated);
    return false;
  }
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  // IMMEDIATE takes the write lock now, so a database locked by another writer fails here and not
  // halfway through the changes.
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  // The clearing must come before the keys: those listed beside clearAll were set after it and
  // have to survive it.
  if (ok && changes.clearAll)
    ok = sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok &&
       sqlite3_prepare_v2(db_,
                          "INSERT INTO prefs (key, is_int, int_value, text_value) VALUES (?, ?, ?, ?) "
                          "ON CONFLICT(key) DO UPDATE SET is_int = excluded.is_int, int_value = "
                          "excluded.int_value, text_value = excluded.text_value",
                          -1, &upsert, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &remove, nullptr) == SQLITE_OK;
  for (auto it = changes.keys.begin(); ok && it != changes.keys.end(); ++it) {
    const auto& [key, value] = *it;
    // A key without a value is a deletion. Deleting a key that has no row also ends in
    // SQLITE_DONE, so it counts as success.
    sqlite3_stmt* statement = value ? upsert : remove;
    sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
      sqlite3_bind_int(statement, 2, value->isInt ? 1 : 0);
      sqlite3_bind_int64(statement, 3, value->intValue);
      sqlite3_bind_text(statement, 4, value->text.c_str(), static_cast<int>(value->text.size()),
                        SQLITE_TRANSIENT);
    }
    ok = Step(statement);
  }
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    // The message is read before the rollback, which would replace it with its own result.
    error = "cannot write " + path_ + ": " + sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // After an early failure one or both statements are still null, which sqlite3_finalize accepts
  // as a no-op.
  sqlite3_finalize(upsert);
  sqlite3_finalize(remove);
  return ok;
}

}  // namespace engine
