// Saves handed to a saver: the immediate one and the background writer thread both keep a text that
// could not be written (a full disk) and report the file until it lands; the writer thread coalesces,
// so the latest text wins.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/log/log.h"
#include "platform/storage/background_file_saver.h"
#include "platform/storage/file_io.h"
#include "support/temp_data_folder.h"

using namespace engine;

namespace {

struct SaverCase {
  const char* name;
  std::function<std::unique_ptr<FileSaver>()> make;
};

class FileSaverTest : public ::testing::TestWithParam<SaverCase> {
 protected:
  void TearDown() override { FileIO::StopSimulatingWriteFailure(); }
  TempDataFolder folder;
};

TEST_P(FileSaverTest, AFullDiskKeepsTheOldFileAndTheNewTextUntilSpaceReturns) {
  auto saver = GetParam().make();
  const std::string path = folder.File("worldData.txt");
  saver->Submit(path, "old");
  ASSERT_TRUE(saver->Flush());
  EXPECT_TRUE(saver->Failures().empty());

  LogCapture log;
  FileIO::SimulateWriteFailure(ENOSPC);
  saver->Submit(path, "new");
  EXPECT_FALSE(saver->Flush());
  EXPECT_FALSE(saver->Flush());  // tried again, still full
  auto failures = saver->Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].path, path);
  EXPECT_NE(failures[0].reason.find("cannot write " + path + ": No space left on device"), std::string::npos);
  EXPECT_EQ(folder.Read("worldData.txt"), "old");
  EXPECT_TRUE(folder.FilesStartingWith("worldData.txt.tmp-").empty());
  EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "one error per failing streak, not per attempt";

  FileIO::StopSimulatingWriteFailure();
  EXPECT_TRUE(saver->Flush());
  EXPECT_TRUE(saver->Failures().empty());
  EXPECT_EQ(folder.Read("worldData.txt"), "new");
  EXPECT_TRUE(log.Contains("saved " + path + " again"));
}

INSTANTIATE_TEST_SUITE_P(
    Savers, FileSaverTest,
    ::testing::Values(SaverCase{"Immediate", [] { return std::make_unique<ImmediateFileSaver>(); }},
                      SaverCase{"Background",
                                [] { return std::make_unique<BackgroundFileSaver>(std::chrono::hours(1)); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BackgroundFileSaverTest, TheLatestTextWinsAndReplacedTextsAreNeverWritten) {
  TempDataFolder folder;
  BackgroundFileSaver saver(std::chrono::hours(1));  // no retry before the flush
  const std::string path = folder.File("inventoryData.txt");
  FileIO::SimulateWriteFailure(ENOSPC);
  saver.Submit(path, "1");
  // The writer thread must have met the full disk before the newer texts come, or it may write "1" after
  // the disk is back (a second write) on a slow machine.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (saver.Failures().empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_FALSE(saver.Failures().empty());
  for (int i = 2; i <= 50; ++i) saver.Submit(path, std::to_string(i));
  FileIO::StopSimulatingWriteFailure();
  EXPECT_TRUE(saver.Flush());
  EXPECT_EQ(folder.Read("inventoryData.txt"), "50");
  EXPECT_EQ(saver.writeCount(), 1u);
}

TEST(BackgroundFileSaverTest, ATextTheFileHoldsAlreadyIsNotWrittenAgain) {
  TempDataFolder folder;
  BackgroundFileSaver saver(std::chrono::hours(1));
  const std::string path = folder.File("worldData.txt");
  // Each step: the text handed over, then the file's text and the writes done once flushed.
  struct Step {
    const char* text;
    std::uint64_t writes;
  };
  for (Step step : {Step{"a", 1}, Step{"a", 1}, Step{"b", 2}, Step{"a", 3}, Step{"a", 3}}) {
    saver.Submit(path, step.text);
    ASSERT_TRUE(saver.Flush());
    EXPECT_EQ(folder.Read("worldData.txt"), step.text);
    EXPECT_EQ(saver.writeCount(), step.writes) << step.text;
  }

  // A file moved aside or removed since is written again.
  std::filesystem::rename(path, path + ".bad");
  saver.Submit(path, "a");
  ASSERT_TRUE(saver.Flush());
  EXPECT_EQ(folder.Read("worldData.txt"), "a");
  EXPECT_EQ(saver.writeCount(), 4u);

  // A newer text that cannot land is superseded by the one the file holds: nothing is left unsaved.
  FileIO::SimulateWriteFailure(ENOSPC);
  saver.Submit(path, "c");
  EXPECT_FALSE(saver.Flush());
  saver.Submit(path, "a");
  EXPECT_TRUE(saver.Flush());
  EXPECT_TRUE(saver.Failures().empty());
  FileIO::StopSimulatingWriteFailure();
  EXPECT_EQ(folder.Read("worldData.txt"), "a");
}

TEST(BackgroundFileSaverTest, ItRetriesAFailedWriteOnItsOwnAndTheDestructorFlushes) {
  TempDataFolder folder;
  const std::string path = folder.File("worldData.txt");
  {
    BackgroundFileSaver saver(std::chrono::milliseconds(1));
    FileIO::SimulateWriteFailure(ENOSPC);
    saver.Submit(path, "kept");
    EXPECT_FALSE(saver.Flush());
    FileIO::StopSimulatingWriteFailure();
    while (!saver.Failures().empty()) std::this_thread::yield();  // the retry lands without a flush
    EXPECT_EQ(folder.Read("worldData.txt"), "kept");
    saver.Submit(path, "last");
  }
  EXPECT_EQ(folder.Read("worldData.txt"), "last");
}

}  // namespace
