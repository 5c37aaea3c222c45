/*
 * Prints the outbox database as text, reading it through read-only SQLite connections. PrintOutbox
 * first checks that the file exists, then loads all rows into memory and only then starts
 * printing, so a read that fails midway leaves nothing on `out`. The refusal count and the last
 * refusal are fetched afterwards, each over its own connection, so they can be newer than the
 * listed rows if something writes in between.
 */
#include "platform/attribution/outbox_listing.h"

#include <sqlite3.h>

#include "platform/attribution/item_json.h"
#include "platform/attribution/outbox.h"
#include "platform/storage/file_io.h"

namespace engine::attribution {
namespace {

// An SQL NULL arrives as a null pointer, which std::string cannot be built from, so it becomes
// empty text. The result is a copy because SQLite's buffer lasts only until the next step or
// finalize.
std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The waiting items, read without changing anything (the file is not repaired or created here).
bool ReadItems(const std::string& path, std::vector<OutboxItem>& items, std::string& error) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* statement = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "SELECT seq, id, created_at_ms, kind, payload FROM items ORDER BY seq",
                                -1, &statement, nullptr) == SQLITE_OK;
  int result = SQLITE_DONE;
  // Only SQLITE_DONE means that the rows were read to the end. Any other result that stops the
  // loop, such as a busy or corrupt database, counts as a failure even though `items` may already
  // hold some rows.
  while (ok && (result = sqlite3_step(statement)) == SQLITE_ROW)
    items.push_back({sqlite3_column_int64(statement, 0), Text(statement, 1),
                     sqlite3_column_int64(statement, 2), Text(statement, 3), Text(statement, 4)});
  ok = ok && result == SQLITE_DONE;
  if (!ok) error = db ? sqlite3_errmsg(db) : "cannot open";
  // The order matters: the error text above is copied while the connection still exists, and
  // sqlite3_close refuses to close while a statement is open. Both calls accept null, so a failed
  // open or prepare needs no separate path.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ok;
}

// The state value under `key`, empty when there is none (or no state table in an old file).
std::string ReadState(const std::string& path, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_stmt* statement = nullptr;
  std::string value;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM state WHERE key = ?", -1, &statement, nullptr) == SQLITE_OK) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so `key` has to outlive the
    // statement, which is finalized before returning.
    sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(statement) == SQLITE_ROW) value = Text(statement, 0);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

}  // namespace

int PrintOutbox(std::ostream& out, std::ostream& errors, const std::string& path) {
  if (!FileIO::Exists(path)) {
    out << "attribution outbox " << path << ": nothing tracked yet\n";
    return 0;
  }
  std::vector<OutboxItem> items;
  std::string error;
  if (!ReadItems(path, items, error)) {
    errors << "attribution outbox " << path << " cannot be read: " << error << '\n';
    return 2;
  }
  out << "attribution outbox " << path << ": " << items.size() << (items.size() == 1 ? " item" : " items")
      << " waiting\n";
  if (std::string refused = ReadState(path, Outbox::kRefusedCountKey); !refused.empty() && refused != "0") {
    out << refused << (refused == "1" ? " item" : " items")
        << " refused by the collector for good and dropped; the last: "
        << ReadState(path, Outbox::kLastRefusedKey) << '\n';
  }
  for (const OutboxItem& item : items) {
    out << '#' << item.seq << ' ' << ItemJson::UtcTimestamp(item.createdAtMs) << ' ' << item.kind << ' '
        << item.id << ' ' << item.payload << '\n';
  }
  return 0;
}

}  // namespace engine::attribution
