// Storage: atomic whole-file writes, the key-value store and its recovery from an unusable file, the
// data folder rule.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/key_value_store.h"

using namespace engine;

namespace {

// Exercises file writing, the SQLite-backed key-value store and the choice of data folder against
// real files in a folder that SetUp empties and TearDown deletes. The store tests write through
// one KeyValueStore, let its scope end and open a second one on the same path, so what they read
// back has come from disk. The parameterized suite first puts a prepared file at the store's path,
// then expects either a silent start or the old file moved aside with one warning. The crash limit
// in FileIO and the path in DataFolder are static state, so they have to be put back after use.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("village-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown may have left files under the same name, and an old
    // prefs.sqlite would change what the store finds.
    std::filesystem::remove_all(folder);
    // The name of a parameterized test holds a slash, as in
    // IsKeptAsideAndAFreshStoreTakesItsPlace/Text, so the folder can be two levels deep.
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    FileIO::SimulateCrashAfterBytes(std::nullopt);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

TEST_F(StorageTest, CrashDuringAWriteLeavesTheOldFileWhole) {
  std::string path = (folder / "worldData.txt").string();
  ASSERT_TRUE(FileIO::WriteAllText(path, "{\"level\": 1}"));
  // Five bytes of the new text are just {"lev, so a writer working in place would leave that
  // fragment instead of the old content.
  FileIO::SimulateCrashAfterBytes(5);
  EXPECT_FALSE(FileIO::WriteAllText(path, "{\"level\": 2, \"exp\": 100}"));
  FileIO::SimulateCrashAfterBytes(std::nullopt);
  EXPECT_EQ(FileIO::ReadAllText(path).value(), "{\"level\": 1}");
  // A write after the failed one has to succeed, so whatever the cut attempt left behind must not
  // block it.
  ASSERT_TRUE(FileIO::WriteAllText(path, "{\"level\": 3}"));
  EXPECT_EQ(FileIO::ReadAllText(path).value(), "{\"level\": 3}");
}

TEST_F(StorageTest, ReadingAMissingFileGivesNothingAndAReason) {
  std::string reason;
  EXPECT_FALSE(FileIO::ReadAllText((folder / "none.txt").string(), &reason).has_value());
  EXPECT_FALSE(reason.empty());
}

TEST_F(StorageTest, KeyValueStoreSurvivesReopen) {
  std::string path = (folder / "prefs.sqlite").string();
  {
    KeyValueStore store(path);
    store.SetInt("levelIndex", 4);
    store.SetString("rr-date", "12/22/2026 21:00:00");
    store.SetString("empty", "");
  }
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("levelIndex"), 4);
  EXPECT_EQ(reopened.GetString("rr-date"), "12/22/2026 21:00:00");
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_FALSE(reopened.HasKey("missing"));
  EXPECT_EQ(reopened.GetInt("missing", -1), -1);
  // The stored text begins with 12, yet the read gives the fallback 9 and not a partly parsed
  // number.
  EXPECT_EQ(reopened.GetInt("rr-date", 9), 9) << "a text is not an integer";
  reopened.DeleteKey("levelIndex");
  EXPECT_FALSE(reopened.HasKey("levelIndex"));
}

// Files under the store's name that SQLite cannot use, and an empty one, which is a fresh database.
struct StoreFileCase {
  const char* name;
  // Runs before the store opens the path; a plain function pointer takes both DamageSchemaPage and
  // the lambdas below, which capture nothing.
  void (*write)(const std::string& path);
  // True when the file must end up renamed to prefs.sqlite.bad-…, false when the store must use it
  // where it is.
  bool keptAside;
};

// Returns void because ASSERT_TRUE needs that; a failure leaves only this helper, and its caller
// runs on.
void WriteBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(FileIO::WriteAllText(path, bytes));
}

// A real store whose first page (the table definitions) is overwritten past the file header.
void DamageSchemaPage(const std::string& path) {
  {
    KeyValueStore store(path);
    for (int i = 0; i < 20; ++i) store.SetInt("key" + std::to_string(i), i);
  }
  // The store leaves its write-ahead log at close; a plain connection's close folds it into the file, so that
  // the damage below hits the table definitions themselves.
  sqlite3* plain = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &plain), SQLITE_OK);
  // Opening a connection does not yet read the file; the query does, and only then does the
  // connection hold the log that its close folds in.
  ASSERT_EQ(sqlite3_exec(plain, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(plain), SQLITE_OK);
  ASSERT_FALSE(FileIO::Exists(path + "-wal"));
  std::string bytes = FileIO::ReadAllText(path).value_or("");
  // The range overwritten below ends at byte 300, so the file has to be longer than that.
  ASSERT_GT(bytes.size(), 300u);
  // SQLite's file header fills bytes 0 to 99 and stays intact, so the file still looks like a
  // database; bytes 100 to 299 are lost.
  bytes.replace(100, 200, std::string(200, '\xff'));
  WriteBytes(path, bytes);
}

class UnusableStoreTest : public StorageTest, public ::testing::WithParamInterface<StoreFileCase> {};

TEST_P(UnusableStoreTest, IsKeptAsideAndAFreshStoreTakesItsPlace) {
  const StoreFileCase& c = GetParam();
  std::string path = (folder / "prefs.sqlite").string();
  c.write(path);
  std::string before = FileIO::ReadAllText(path).value_or("");
  auto aside = [&] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().filename().string().rfind("prefs.sqlite.bad-", 0) == 0)
        found.push_back(entry.path().string());
    return found;
  };
  {
    // Captures from before the store is constructed, so that messages logged while it opens are
    // seen too.
    LogCapture log;
    KeyValueStore store(path);
    store.SetInt("levelIndex", 6);
    EXPECT_EQ(store.GetInt("levelIndex"), 6);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error).front();
    auto kept = aside();
    if (!c.keptAside) {
      EXPECT_TRUE(kept.empty());
      EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    } else {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(FileIO::ReadAllText(kept[0]).value_or(""), before) << "the old file is kept as it was";
      auto warnings = log.Texts(LogLevel::Warning);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_NE(warnings[0].find(path + ": not a usable key-value store"), std::string::npos) << warnings[0];
      EXPECT_NE(warnings[0].find(kept[0]), std::string::npos) << warnings[0];
    }
  }
  // A new capture, so that the warning from the first opening does not count; the second opening
  // must log nothing at all.
  LogCapture log;
  KeyValueStore reopened(path);
  EXPECT_EQ(reopened.GetInt("levelIndex"), 6);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  EXPECT_EQ(aside().size(), c.keptAside ? 1u : 0u) << "a good store is never moved";
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableStoreTest,
    ::testing::Values(
        StoreFileCase{"Text", [](const std::string& path) { WriteBytes(path, "these are not the prefs"); },
                      true},
        StoreFileCase{"Bytes", [](const std::string& path) { WriteBytes(path, std::string(4096, '\xab')); },
                      true},
        StoreFileCase{"HeaderThenGarbage",
                      [](const std::string& path) {
                        // The literal has 15 characters; length 16 takes its closing NUL as well,
                        // which completes SQLite's file signature. With the 4080 filler bytes the
                        // file is 4096 bytes long.
                        WriteBytes(path, std::string("SQLite format 3", 16) + std::string(4080, '\x07'));
                      },
                      true},
        StoreFileCase{"DamagedSchemaPage", DamageSchemaPage, true},
        StoreFileCase{"Empty", [](const std::string& path) { WriteBytes(path, ""); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, DataFolderFollowsTheFlagThenTheEnvironment) {
  DataFolder::Set((folder / "flag").string());
  EXPECT_EQ(DataFolder::Path(), (folder / "flag").string());
  // The fixture creates only the outer folder, so this one must have been made by DataFolder.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "flag"));
  ::setenv("VILLAGE_DATA_DIR", (folder / "env").c_str(), 1);
  // The empty path drops the one set before; it comes after setenv so that the folder is chosen
  // with the variable in place.
  DataFolder::Set("");
  EXPECT_EQ(DataFolder::Path(), (folder / "env").string());
  ::unsetenv("VILLAGE_DATA_DIR");
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  DataFolder::Set("");
  // XDG_DATA_HOME is a shared parent and gets a village subfolder, while VILLAGE_DATA_DIR is used
  // exactly as given.
  EXPECT_EQ(DataFolder::Path(), (folder / "village").string());
  ::unsetenv("XDG_DATA_HOME");
  // Keeps later tests in this process from using a path inside the folder that TearDown deletes.
  DataFolder::Set("");
}

}  // namespace
