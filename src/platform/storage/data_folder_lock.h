#pragma once
// One game per data folder: the game holds an exclusive lock (flock) on "village.lock" in the folder
// for as long as it runs, and the file holds its process id so that a second game can say who has
// the folder. The kernel drops the lock when the process ends, however it ends.
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "village.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on `folder`. False with the reason in `error`: the folder is in use ("... is in use
  // by process 1234 ...") or cannot be written.
  bool Acquire(const std::string& folder, std::string& error);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
