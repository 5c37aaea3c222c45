// Storage: atomic whole-file writes, the key-value store, the data folder rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/key_value_store.h"

using namespace engine;

namespace {

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("village-storage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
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
  FileIO::SimulateCrashAfterBytes(5);
  EXPECT_FALSE(FileIO::WriteAllText(path, "{\"level\": 2, \"exp\": 100}"));
  FileIO::SimulateCrashAfterBytes(std::nullopt);
  EXPECT_EQ(FileIO::ReadAllText(path).value(), "{\"level\": 1}");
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
  EXPECT_EQ(reopened.GetInt("rr-date", 9), 9) << "a text is not an integer";
  reopened.DeleteKey("levelIndex");
  EXPECT_FALSE(reopened.HasKey("levelIndex"));
}

TEST_F(StorageTest, DataFolderFollowsTheFlagThenTheEnvironment) {
  DataFolder::Set((folder / "flag").string());
  EXPECT_EQ(DataFolder::Path(), (folder / "flag").string());
  EXPECT_TRUE(std::filesystem::is_directory(folder / "flag"));
  ::setenv("VILLAGE_DATA_DIR", (folder / "env").c_str(), 1);
  DataFolder::Set("");
  EXPECT_EQ(DataFolder::Path(), (folder / "env").string());
  ::unsetenv("VILLAGE_DATA_DIR");
  ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
  DataFolder::Set("");
  EXPECT_EQ(DataFolder::Path(), (folder / "village").string());
  ::unsetenv("XDG_DATA_HOME");
  DataFolder::Set("");
}

}  // namespace
