// One game per data folder, and no temporary files of dead writers left in it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/storage/data_folder_lock.h"
#include "platform/storage/stale_temporaries.h"
#include "support/temp_data_folder.h"

using namespace engine;

namespace {

TEST(DataFolderLockTest, ASecondHolderIsRefusedWithTheFirstOnesProcessUntilItLetsGo) {
  TempDataFolder folder;
  // Both locks belong to this one process, so the lock must conflict between two holders within a
  // process. POSIX record locks made with fcntl do not, and would let the second one in.
  DataFolderLock first, second;
  std::string error;
  ASSERT_TRUE(first.Acquire(folder.path(), error)) << error;
  EXPECT_EQ(folder.Read(DataFolderLock::kFileName), std::to_string(::getpid()) + "\n");
  EXPECT_FALSE(second.Acquire(folder.path(), error));
  EXPECT_NE(error.find("is in use by process " + std::to_string(::getpid())), std::string::npos) << error;
  EXPECT_NE(error.find(folder.path()), std::string::npos);
  first.Release();
  EXPECT_TRUE(second.Acquire(folder.path(), error)) << error;
}

TEST(DataFolderLockTest, AFolderThatCannotBeWrittenSaysSo) {
  TempDataFolder folder;
  // A plain file stands where the folder should be. Unlike removed write permission, this also
  // fails for root.
  folder.Write("file", "x");
  DataFolderLock lock;
  std::string error;
  EXPECT_FALSE(lock.Acquire(folder.File("file"), error));
  EXPECT_NE(error.find("cannot write to the data folder"), std::string::npos) << error;
}

// Gives the id of a process that has ended. The waitpid matters: until it is reaped, a finished
// child still occupies its id and looks alive. The child leaves by _exit so that it runs none of
// the test program's exit handlers.
long DeadPid() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(StaleTemporariesTest, OnlyFilesOfProcessesThatNoLongerRunGo) {
  TempDataFolder folder;
  const std::string dead = std::to_string(DeadPid());
  // The parent process is alive for certain and is not this one.
  const std::string living = std::to_string(::getppid());
  // (the real file first: writing it goes through this process's own temporary name)
  for (const std::string& name :
       {std::string("worldData.txt"), "worldData.txt.tmp-" + dead, "inventoryData.txt.tmp-" + dead,
        "worldData.txt.tmp-" + std::to_string(::getpid()), "worldData.txt.tmp-" + living,
        std::string("notes.tmp-draft")})
    folder.Write(name, "x");
  std::filesystem::create_directory(folder.File("sub"));
  folder.Write("sub/worldData.txt.tmp-" + dead, "x");

  // The three are the two files of the dead process and the one bearing this process's own id, so
  // Remove must not run while this process has a write under way.
  EXPECT_EQ(StaleTemporaries::Remove(folder.path()), 3);
  EXPECT_EQ(folder.FilesStartingWith("worldData.txt.tmp-"),
            std::vector<std::string>{"worldData.txt.tmp-" + living});
  EXPECT_TRUE(folder.FilesStartingWith("inventoryData.txt.tmp-").empty());
  // What follows "tmp-" here is no process id, so the file is left alone.
  EXPECT_EQ(folder.FilesStartingWith("notes.tmp-").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(folder.File("sub/worldData.txt.tmp-" + dead)))
      << "only the folder itself";
}

}  // namespace
