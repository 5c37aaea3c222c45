#include "platform/storage/key_value_store.h"

#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/save_recovery.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& DefaultStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

unsigned long long& DefaultGenerationCounter() {
  static unsigned long long generation = 0;
  return generation;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
  std::string error;
  bool opened = false;
  int code = Open(path, &opened, &error);
  if (Unusable(code)) {
    // A file SQLite cannot use (garbage, damaged) is kept aside like a broken save, and a fresh
    // database takes its place; otherwise every later write would fail.
    Close();
    std::string aside = SaveRecovery::KeepAside(path, "not a usable key-value store (" + error + ")");
    if (!aside.empty()) {
      // The write-ahead log belongs to the old file: it goes with it, and its index is rebuilt.
      if (FileIO::Exists(path + "-wal")) FileIO::MoveAside(path + "-wal", aside + "-wal");
      std::error_code ignored;
      std::filesystem::remove(path + "-shm", ignored);
      code = Open(path, &opened, &error);
    }
  }
  if (!opened || Unusable(code)) {
    Log::Error("cannot open the key-value store " + path + ": " + error + "; using memory");
    Close();
    Open(":memory:", &opened, &error);
  } else if (code != SQLITE_OK) {
    Log::Error("key-value store " + path + ": " + error);
  }
}

int KeyValueStore::Open(const std::string& path, bool* opened, std::string* error) {
  int code = sqlite3_open(path.c_str(), &db_);
  *opened = code == SQLITE_OK;
  if (*opened) {
    sqlite3_busy_timeout(db_, 2000);
    // Making the empty table is not waited for on the disk (a new store cut short by a power loss holds
    // nothing and is replaced like any unusable one); every write after it is.
    const char* schema =
        "PRAGMA synchronous=OFF;"
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, is_int INTEGER NOT NULL, "
        "int_value INTEGER NOT NULL DEFAULT 0, text_value TEXT NOT NULL DEFAULT '');"
        "PRAGMA synchronous=FULL;";
    code = sqlite3_exec(db_, schema, nullptr, nullptr, nullptr);
    // A usable store's close leaves the write-ahead log as it is (every commit in it is on the disk already)
    // instead of copying it into the database and syncing both at every stop; the next start goes on with it.
    if (code == SQLITE_OK) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  if (code != SQLITE_OK) *error = sqlite3_errmsg(db_);
  return code;
}

void KeyValueStore::Close() {
  sqlite3_close(db_);
  db_ = nullptr;
}

bool KeyValueStore::Unusable(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

KeyValueStore::~KeyValueStore() { sqlite3_close(db_); }

std::optional<KeyValueStore::Value> KeyValueStore::Read(const std::string& key) const {
  ++readCount_;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "SELECT is_int, int_value, text_value FROM prefs WHERE key = ?", -1, &statement,
                     nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::optional<Value> value;
  if (sqlite3_step(statement) == SQLITE_ROW) {
    Value found;
    found.isInt = sqlite3_column_int(statement, 0) != 0;
    found.intValue = sqlite3_column_int64(statement, 1);
    const unsigned char* text = sqlite3_column_text(statement, 2);
    found.text = text ? reinterpret_cast<const char*>(text) : "";
    value = found;
  }
  sqlite3_finalize(statement);
  return value;
}

void KeyValueStore::Write(const std::string& key, const Value& value) {
  // Writing what is stored already would only wait on the disk for nothing.
  if (std::optional<Value> stored = Read(key);
      stored && stored->isInt == value.isInt && stored->intValue == value.intValue && stored->text == value.text)
    return;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_,
                     "INSERT INTO prefs (key, is_int, int_value, text_value) VALUES (?, ?, ?, ?) "
                     "ON CONFLICT(key) DO UPDATE SET is_int = excluded.is_int, int_value = excluded.int_value, "
                     "text_value = excluded.text_value",
                     -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(statement, 2, value.isInt ? 1 : 0);
  sqlite3_bind_int64(statement, 3, value.intValue);
  sqlite3_bind_text(statement, 4, value.text.c_str(), static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(statement) != SQLITE_DONE)
    Log::Error("key-value store " + path_ + ": cannot write \"" + key + "\": " + sqlite3_errmsg(db_));
  sqlite3_finalize(statement);
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "SELECT key, is_int, int_value, text_value FROM prefs ORDER BY key", -1, &statement,
                     nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    Entry entry;
    const unsigned char* key = sqlite3_column_text(statement, 0);
    entry.key = key ? reinterpret_cast<const char*>(key) : "";
    entry.isInt = sqlite3_column_int(statement, 1) != 0;
    entry.intValue = sqlite3_column_int64(statement, 2);
    const unsigned char* text = sqlite3_column_text(statement, 3);
    entry.text = text ? reinterpret_cast<const char*>(text) : "";
    entries.push_back(std::move(entry));
  }
  sqlite3_finalize(statement);
  return entries;
}

bool KeyValueStore::HasKey(const std::string& key) const { return Read(key).has_value(); }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  auto value = Read(key);
  return value && value->isInt ? static_cast<int>(value->intValue) : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto value = Read(key);
  return value && !value->isInt ? value->text : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Write(key, Value{true, value, ""}); }

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Write(key, Value{false, 0, value});
}

void KeyValueStore::DeleteKey(const std::string& key) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &statement, nullptr);
  sqlite3_bind_text(statement, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_step(statement);
  sqlite3_finalize(statement);
}

void KeyValueStore::DeleteAll() { sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr); }

KeyValueStore& KeyValueStore::Default() {
  auto& store = DefaultStore();
  if (!store) {
    store = std::make_unique<KeyValueStore>(DataFolder::Path() + "/prefs.sqlite");
    ++DefaultGenerationCounter();
  }
  return *store;
}

unsigned long long KeyValueStore::DefaultGeneration() { return DefaultGenerationCounter(); }

void KeyValueStore::ResetDefault() { DefaultStore().reset(); }

}  // namespace engine
