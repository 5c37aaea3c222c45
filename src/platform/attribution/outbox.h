#pragma once
// The durable outbox: every tracked item is written here (SQLite, its own file in the data folder)
// before anything else happens to it, and leaves only once the collector has accepted it (or refused
// it for good, see OutboxSender).
// One Outbox is one database connection, used by one thread; the frame loop and the sender each open
// their own on the same file (write-ahead log, so neither blocks the other for long).
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::attribution {

struct OutboxItem {
  std::int64_t seq = 0;          // order of tracking, never reused
  std::string id;                // unique id, sent along so the collector can drop a repeated delivery
  std::int64_t createdAtMs = 0;  // milliseconds since the Unix epoch, UTC
  std::string kind;              // "session", "event", "ad_revenue", "tracking_authorization"
  std::string payload;           // JSON object text
};

class Outbox {
 public:
  // Opens (creating when needed) the outbox at `path`, checked (SqliteFile): a file that is not a usable
  // outbox (damaged, a foreign write-ahead log, other tables, not a regular file) is kept aside as
  // "<file>.bad-<UTC time>" (a warning naming both files) and a fresh outbox is started. Closing
  // copies the write-ahead log into the main file.
  explicit Outbox(std::string path);
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  // False when the file could not be opened at all (the error was logged); every call then fails.
  bool ok() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

  // Stores a new item with a fresh id and the current time; committed when this returns. An outbox
  // that could not be opened (a full disk) is opened again first.
  std::optional<OutboxItem> Add(const std::string& kind, const std::string& payload);
  std::optional<OutboxItem> Oldest();
  std::vector<OutboxItem> Items(std::size_t limit = SIZE_MAX);
  bool Remove(std::int64_t seq);
  // Removes an item the collector refused for good and counts it, in one transaction: the count goes
  // up only when the item was still there, so repeating a drop counts it once.
  bool Drop(const OutboxItem& item, long status);
  std::int64_t Count();
  // The highest sequence number ever given out (0 for a new outbox), removed items included.
  std::int64_t LastSequence();

  // State keys of the dropped items: how many ever, and the last one as "#seq kind id HTTP status".
  static constexpr const char* kRefusedCountKey = "refused_count";
  static constexpr const char* kLastRefusedKey = "last_refused";

  // Small named values the SDK keeps beside the items (last attribution, authorization status).
  std::optional<std::string> ReadState(const std::string& key);
  bool WriteState(const std::string& key, const std::string& value);

 private:
  bool Open();
  bool Reopen();
  void Close();
  sqlite3_stmt* Prepare(sqlite3_stmt*& cached, const char* sql);
  void LogFailure(const std::string& what);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* oldest_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
};

}  // namespace engine::attribution
