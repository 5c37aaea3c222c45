#pragma once
// Tells which of a set of files changed on disk, through inotify. It watches the files' folders rather than
// the files, so that editors that save by writing a new file and renaming it over the old one are seen too.
// Polling never blocks.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

class FileWatcher {
 public:
  FileWatcher();
  ~FileWatcher();
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;

  // False (with `error` set) when inotify cannot be used.
  bool ok(std::string* error = nullptr) const;
  // Watches exactly these files from now on (paths as given; folders are watched once each).
  void Watch(const std::vector<std::string>& files);
  // The watched files written, replaced, created or removed since the last call, in no order.
  std::vector<std::string> Poll();
  size_t fileCount() const { return files_.size(); }

 private:
  int fd_ = -1;
  std::string error_;
  std::map<int, std::string> folders_;          // watch descriptor → folder
  std::map<std::string, int> folderWatch_;      // folder → watch descriptor
  std::set<std::string> files_;                 // canonical paths
  std::map<std::string, std::string> asGiven_;  // canonical → as given
};

}  // namespace engine
