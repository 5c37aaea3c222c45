#include "platform/storage/key_value_store.h"

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& DefaultStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& path) : path_(path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
    Log::Error("cannot open the key-value store " + path + ": " + sqlite3_errmsg(db_) + "; using memory");
    sqlite3_close(db_);
    sqlite3_open(":memory:", &db_);
  }
  sqlite3_busy_timeout(db_, 2000);
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, is_int INTEGER NOT NULL, "
      "int_value INTEGER NOT NULL DEFAULT 0, text_value TEXT NOT NULL DEFAULT '');";
  char* message = nullptr;
  if (sqlite3_exec(db_, schema, nullptr, nullptr, &message) != SQLITE_OK) {
    Log::Error("key-value store " + path + ": " + (message ? message : "schema failed"));
    sqlite3_free(message);
  }
}

KeyValueStore::~KeyValueStore() { sqlite3_close(db_); }

std::optional<KeyValueStore::Value> KeyValueStore::Read(const std::string& key) const {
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
  if (!store) store = std::make_unique<KeyValueStore>(DataFolder::Path() + "/prefs.sqlite");
  return *store;
}

void KeyValueStore::ResetDefault() { DefaultStore().reset(); }

}  // namespace engine
