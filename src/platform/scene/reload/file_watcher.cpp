/*
 * Matches inotify events from folders against a set of canonical file paths. Watch rebuilds the
 * set and adjusts the folder watches to it; Poll empties the event queue and turns each match back
 * into the path the caller gave. folders_ and folderWatch_ are inverses of each other and have to
 * be changed together.
 */
#include "platform/scene/reload/file_watcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

constexpr uint32_t kChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE | IN_DELETE | IN_MOVED_FROM;

std::string Canonical(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical =
      std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  return error ? path : canonical.string();
}

}  // namespace

FileWatcher::FileWatcher() {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) error_ = std::string("cannot watch files (inotify): ") + std::strerror(errno);
}

FileWatcher::~FileWatcher() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileWatcher::ok(std::string* error) const {
  if (error) *error = error_;
  return fd_ >= 0 && error_.empty();
}

void FileWatcher::Watch(const std::vector<std::string>& files) {
  if (fd_ < 0) return;
  files_.clear();
  asGiven_.clear();
  std::set<std::string> folders;
  for (const std::string& file : files) {
    const std::string canonical = Canonical(file);
    files_.insert(canonical);
    // If two given paths resolve to the same file, emplace keeps the first, and Poll reports that
    // spelling.
    asGiven_.emplace(canonical, file);
    folders.insert(std::filesystem::path(canonical).parent_path().string());
  }
  // Folders still needed keep their watch. Events already queued for a removed one find no entry
  // in folders_ and are dropped by Poll.
  for (auto it = folderWatch_.begin(); it != folderWatch_.end();) {
    if (folders.count(it->first)) {
      ++it;
      continue;
    }
    ::inotify_rm_watch(fd_, it->second);
    folders_.erase(it->second);
    it = folderWatch_.erase(it);
  }
  for (const std::string& folder : folders) {
    if (folderWatch_.count(folder)) continue;
    int watch = ::inotify_add_watch(fd_, folder.c_str(), kChanges);
    if (watch < 0) {
      error_ = "cannot watch " + folder + ": " + std::strerror(errno);
      // The folder stays out of both maps, so the next Watch call tries it again.
      continue;
    }
    folders_[watch] = folder;
    folderWatch_[folder] = watch;
  }
}

std::vector<std::string> FileWatcher::Poll() {
  std::set<std::string> changed;
  if (fd_ < 0) return {};
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    ssize_t got = ::read(fd_, buffer, sizeof buffer);
    // On this non-blocking descriptor an empty queue makes read return -1, which ends the loop.
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length because the name follows the header. Stepping on before the checks
      // keeps a skipped event from being read again.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      auto folder = folders_.find(event->wd);
      if (folder == folders_.end() || event->len == 0) continue;
      const std::string path = folder->second + "/" + event->name;
      if (files_.count(path)) changed.insert(asGiven_[path]);
    }
  }
  return {changed.begin(), changed.end()};
}

}  // namespace engine
