/*
 * Keeps tracked items in a SQLite table as a queue: Add appends, Oldest reads the head, and Remove
 * or Drop deletes by sequence number. A second table holds named text values, among them the
 * refusal count that Drop updates together with its delete. The insert, head and delete statements
 * are cached for the life of the connection, while the other queries are prepared on each call.
 * Database failures come back as empty or false results. Without a database, Add tries to open one
 * again, and the other operations return their empty result at once.
 */
#include "platform/attribution/outbox.h"

#include <charconv>
#include <chrono>

#include "platform/attribution/unique_id.h"
#include "platform/log/log.h"
#include "platform/storage/sqlite_file.h"

namespace engine::attribution {
namespace {

// AUTOINCREMENT makes SQLite remember the highest `seq` in its own sqlite_sequence table, so the
// number of a deleted item is not given out again; LastSequence reads it there.
constexpr const char* kSchema =
    // Making the empty tables is not waited for on the disk: a new outbox cut short by a power loss holds no
    // item and is replaced like any unreadable one.
    "PRAGMA synchronous=OFF;"
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS items (seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, "
    "created_at_ms INTEGER NOT NULL, kind TEXT NOT NULL, payload TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS state (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    // Commits survive a killed process; only a power cut can lose the last ones.
    "PRAGMA synchronous=NORMAL;";

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// SQLite returns a null pointer for a NULL value, from which a std::string must not be built, so
// that case becomes empty text.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The column numbers follow the SELECT lists in Oldest and Items; a change of order there has to
// be made here too.
OutboxItem ReadItem(sqlite3_stmt* statement) {
  OutboxItem item;
  item.seq = sqlite3_column_int64(statement, 0);
  item.id = ColumnText(statement, 1);
  item.createdAtMs = sqlite3_column_int64(statement, 2);
  item.kind = ColumnText(statement, 3);
  item.payload = ColumnText(statement, 4);
  return item;
}

// SQLITE_TRANSIENT makes SQLite copy the text at once, so the string may go away before the step.
// Parameters count from 1, unlike result columns, which count from 0.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Passed to SqliteFile::OpenChecked as the test of whether a database is an outbox: it needs the
// columns that the statements below use.
bool ExpectOutboxTables(sqlite3* db, std::string& problem) {
  if (engine::SqliteFile::HasColumns(db, "items", {"seq", "id", "created_at_ms", "kind", "payload"}) &&
      engine::SqliteFile::HasColumns(db, "state", {"key", "value"}))
    return true;
  problem = "its tables items and state lack columns";
  return false;
}

}  // namespace

// A failed opening does not throw: `db_` stays null, ok() is false, and the next Add tries again.
Outbox::Outbox(std::string path) : path_(std::move(path)) {
  if (Open()) return;
  Log::Error("attribution outbox " + path_ + " cannot be opened; tracked items will not be kept");
}

Outbox::~Outbox() {
  Close();
}

// A store that fails its checks is kept aside as "<file>.bad-<UTC time>" (with a warning) and a new
// outbox starts (SqliteFile).
bool Outbox::Open() {
  std::string error;
  db_ = SqliteFile::OpenChecked(path_, "attribution outbox", kSchema, ExpectOutboxTables, error);
  if (!db_) return false;
  // The frame loop and the sender have separate connections, so a write can find the file locked;
  // SQLite then retries for up to 5000 ms before it reports busy.
  sqlite3_busy_timeout(db_, 5000);
  return true;
}

void Outbox::Close() {
  // Statements are finalized before the connection closes, since an open one would keep it from
  // closing fully. Finalizing a null statement does nothing, so unused ones need no test.
  for (sqlite3_stmt** statement : {&insert_, &oldest_, &remove_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  SqliteFile::CloseClean(db_);  // the main file alone then holds every item
  db_ = nullptr;
}

// The text from SQLite describes the latest failed call on this connection, so this has to run
// before another statement replaces it.
void Outbox::LogFailure(const std::string& what) {
  Log::Error("attribution outbox " + path_ + ": cannot " + what + ": " +
             (db_ ? sqlite3_errmsg(db_) : "no database"));
}

// Compiles the statement on first use and stores it in the caller's member. The reset readies it
// for another run but keeps old bindings, so callers bind each parameter again. A failed compile
// leaves the member null, and the next call tries once more.
sqlite3_stmt* Outbox::Prepare(sqlite3_stmt*& cached, const char* sql) {
  if (!db_) return nullptr;
  if (!cached && sqlite3_prepare_v2(db_, sql, -1, &cached, nullptr) != SQLITE_OK) {
    LogFailure("prepare a statement");
    cached = nullptr;
  }
  if (cached) sqlite3_reset(cached);
  return cached;
}

bool Outbox::Reopen() {
  if (db_) return true;
  // The caller tries again later (a full disk at start leaves no database to open).
  if (!Open()) return false;
  Log::Info("attribution outbox " + path_ + " opened");
  return true;
}

std::optional<OutboxItem> Outbox::Add(const std::string& kind, const std::string& payload) {
  if (!Reopen()) return std::nullopt;
  sqlite3_stmt* statement =
      Prepare(insert_, "INSERT INTO items (id, created_at_ms, kind, payload) VALUES (?, ?, ?, ?)");
  if (!statement) return std::nullopt;
  // The sequence number is 0 until the insert has assigned one.
  OutboxItem item{0, NewUniqueId(), NowMs(), kind, payload};
  BindText(statement, 1, item.id);
  sqlite3_bind_int64(statement, 2, item.createdAtMs);
  BindText(statement, 3, item.kind);
  BindText(statement, 4, item.payload);
  int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (result != SQLITE_DONE) {
    LogFailure("store a tracked " + kind);
    return std::nullopt;
  }
  // `seq` is the table's INTEGER PRIMARY KEY and therefore its rowid. This value belongs to the
  // connection, so an insert through another connection cannot change it.
  item.seq = sqlite3_last_insert_rowid(db_);
  return item;
}

// An empty outbox and a failed read both give none; only the failure is logged.
std::optional<OutboxItem> Outbox::Oldest() {
  sqlite3_stmt* statement =
      Prepare(oldest_, "SELECT seq, id, created_at_ms, kind, payload FROM items ORDER BY seq LIMIT 1");
  if (!statement) return std::nullopt;
  std::optional<OutboxItem> item;
  int result = sqlite3_step(statement);
  if (result == SQLITE_ROW) {
    item = ReadItem(statement);
  } else if (result != SQLITE_DONE) {
    LogFailure("read the oldest item");
  }
  // Stepping to a row leaves a read transaction open until this reset, which would hold back the
  // write-ahead log's checkpoint. ReadItem has copied the texts by then, as the reset invalidates
  // SQLite's pointers.
  sqlite3_reset(statement);
  return item;
}

std::vector<OutboxItem> Outbox::Items(std::size_t limit) {
  std::vector<OutboxItem> items;
  if (!db_) return items;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "SELECT seq, id, created_at_ms, kind, payload FROM items ORDER BY seq", -1,
                     &statement, nullptr);
  while (items.size() < limit && sqlite3_step(statement) == SQLITE_ROW) items.push_back(ReadItem(statement));
  sqlite3_finalize(statement);
  return items;
}

// Deleting a number that is no longer there also succeeds; Drop tells the two cases apart with
// sqlite3_changes.
bool Outbox::Remove(std::int64_t seq) {
  sqlite3_stmt* statement = Prepare(remove_, "DELETE FROM items WHERE seq = ?");
  if (!statement) return false;
  sqlite3_bind_int64(statement, 1, seq);
  int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  if (result != SQLITE_DONE) LogFailure("remove an item");
  return result == SQLITE_DONE;
}

bool Outbox::Drop(const OutboxItem& item, long status) {
  if (!db_) return false;
  // IMMEDIATE takes the write lock up front, so no other connection can change the count between
  // reading it and writing it back.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogFailure("drop a refused item");
    return false;
  }
  bool ok = Remove(item.seq);
  // Zero changed rows mean the item had already gone: the count stays as it is, the transaction
  // commits and the call returns true.
  if (ok && sqlite3_changes(db_) == 1) {
    std::string known = ReadState(kRefusedCountKey).value_or("0");
    std::int64_t count = 0;
    // A stored "41" is written back as "42". With no stored value, or text that does not start
    // with a number, the count begins at 0 and becomes 1.
    std::from_chars(known.data(), known.data() + known.size(), count);
    // The second value is written only if the first was; it reads like "#7 event <id> HTTP 400".
    ok = WriteState(kRefusedCountKey, std::to_string(count + 1)) &&
         WriteState(kLastRefusedKey, "#" + std::to_string(item.seq) + " " + item.kind + " " + item.id +
                                         " HTTP " + std::to_string(status));
  }
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    LogFailure("drop a refused item");
    // Restores the item and the old count together. It also ends a transaction whose COMMIT
    // failed, which would otherwise make the next BEGIN fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

std::int64_t Outbox::Count() {
  if (!db_) return 0;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "SELECT COUNT(*) FROM items", -1, &statement, nullptr);
  std::int64_t count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  return count;
}

std::int64_t Outbox::LastSequence() {
  if (!db_) return 0;
  sqlite3_stmt* statement = nullptr;
  // SQLite adds the row for `items` with the first insert, so a new outbox gives 0. After items 1
  // to 3 are stored and removed, Count gives 0 and this gives 3.
  sqlite3_prepare_v2(db_, "SELECT seq FROM sqlite_sequence WHERE name = 'items'", -1, &statement, nullptr);
  std::int64_t last =
      statement && sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  return last;
}

// A missing key gives none, whereas a stored empty text gives an empty string.
std::optional<std::string> Outbox::ReadState(const std::string& key) {
  if (!db_) return std::nullopt;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, "SELECT value FROM state WHERE key = ?", -1, &statement, nullptr);
  BindText(statement, 1, key);
  std::optional<std::string> value;
  if (sqlite3_step(statement) == SQLITE_ROW) value = ColumnText(statement, 0);
  sqlite3_finalize(statement);
  return value;
}

// Inserts the key or replaces its value in one statement. Called from Drop it joins the open
// transaction and is undone by a rollback; otherwise it commits by itself.
bool Outbox::WriteState(const std::string& key, const std::string& value) {
  if (!db_) return false;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(
      db_,
      "INSERT INTO state (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
      -1, &statement, nullptr);
  BindText(statement, 1, key);
  BindText(statement, 2, value);
  int result = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (result != SQLITE_DONE) LogFailure("store \"" + key + "\"");
  return result == SQLITE_DONE;
}

}  // namespace engine::attribution
