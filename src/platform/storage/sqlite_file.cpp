#include "platform/storage/sqlite_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/save_recovery.h"

namespace engine {
namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Empty when `path` is missing or a regular file; otherwise what it is.
std::string NotARegularFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "";
  if (S_ISREG(info.st_mode)) return "";
  if (S_ISLNK(info.st_mode)) return "a symbolic link";
  if (S_ISDIR(info.st_mode)) return "a folder";
  if (S_ISFIFO(info.st_mode)) return "a named pipe";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device";
  return "not a regular file";
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Keeps the store and its write-ahead log aside; the index (-shm) is rebuilt from nothing.
void KeepStoreAside(const std::string& path, const std::string& cause) {
  std::string aside;
  if (Exists(path)) {
    aside = SaveRecovery::KeepAside(path, cause + "; a fresh store is started");
  } else {
    aside = SaveRecovery::AsideName(path);
    Log::Warning(path + ": " + cause + "; a fresh store is started");
  }
  struct stat log {};
  if (!aside.empty() && ::lstat((path + "-wal").c_str(), &log) == 0 && log.st_size > 0)
    FileIO::MoveAside(path + "-wal", aside + "-wal");
  ::unlink((path + "-wal").c_str());
  ::unlink((path + "-shm").c_str());
}

// True when the store holds any table (a new or emptied file holds none).
bool HasTables(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  bool any = false;
  if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1", -1, &statement,
                         nullptr) == SQLITE_OK)
    any = sqlite3_step(statement) == SQLITE_ROW;
  sqlite3_finalize(statement);
  return any;
}

// Opens the file without touching it: the checks look at what is there before any table is made.
sqlite3* OpenOnce(const std::string& path, int& code, std::string& error) {
  sqlite3* db = nullptr;
  code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                         nullptr);
  if (code == SQLITE_OK) {
    sqlite3_busy_timeout(db, 2000);
    // A store found damaged is kept aside as it is: nothing of its log is copied into it at close.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    code = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (code != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

bool Damaged(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

std::string SqliteFile::QuickCheck(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  std::string answer;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    answer = text ? reinterpret_cast<const char*>(text) : "";
  } else {
    answer = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return answer;
}

bool SqliteFile::HasColumns(sqlite3* db, const std::string& table,
                            std::initializer_list<const char*> columns) {
  sqlite3_stmt* statement = nullptr;
  std::set<std::string> found;
  if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + table + ")").c_str(), -1, &statement, nullptr) ==
      SQLITE_OK)
    while (sqlite3_step(statement) == SQLITE_ROW)
      if (const unsigned char* name = sqlite3_column_text(statement, 1))
        found.insert(reinterpret_cast<const char*>(name));
  sqlite3_finalize(statement);
  for (const char* column : columns)
    if (!found.count(column)) return false;
  return true;
}

sqlite3* SqliteFile::OpenChecked(const std::string& path, const std::string& kind, Schema schema,
                                 const Expect& expect, std::string& error) {
  for (const std::string& file : {path, path + kCompanions[0], path + kCompanions[1]})
    if (std::string what = NotARegularFile(file); !what.empty()) {
      KeepStoreAside(path, "not a usable " + kind + " (" + file + " is " + what + ")");
      break;
    }
  int code = SQLITE_OK;
  sqlite3* db = OpenOnce(path, code, error);
  std::string problem;
  if (!db) {
    if (!Damaged(code)) return nullptr;  // not the file's fault: the caller reports and tries later
    problem = "not a usable " + kind + " (" + error + ")";
  } else if (std::string check = QuickCheck(db); check != "ok") {
    problem = "not a usable " + kind + " (its quick check found: " + check + ")";
  } else if (expect && HasTables(db) && !expect(db, problem)) {
    problem = "not a usable " + kind + " (" + (problem.empty() ? "other tables" : problem) + ")";
  }
  if (!problem.empty()) {
    sqlite3_close(db);
    KeepStoreAside(path, problem);
    db = OpenOnce(path, code, error);
    if (!db) return nullptr;
  }
  if (int made = sqlite3_exec(db, schema, nullptr, nullptr, nullptr); made != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

void SqliteFile::CloseClean(sqlite3* db) {
  if (!db) return;
  // The log's pages go into the main file, and the last connection's close removes the emptied log.
  if (sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_close(db);
}

}  // namespace engine
