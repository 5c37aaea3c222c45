/*
 * Guards a data folder with an flock on a file inside it, held through the open descriptor in fd_.
 * Acquire opens the file, locks it without waiting, and only then writes this process's id, which
 * HolderOf reads when another process is refused.
 */
#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/safe_file.h"
#include "platform/storage/save_recovery.h"

namespace engine {
namespace {

// Only digits are accepted as an id: "1234\n" gives "process 1234", while an empty or garbled file
// gives "another process".
std::string HolderOf(int fd) {
  char text[32] = {};
  ssize_t read = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid = read > 0 ? std::string(text, static_cast<size_t>(read)) : "";
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ? "another process"
                                                                                 : "process " + pid;
}

}  // namespace

DataFolderLock::~DataFolderLock() {
  Release();
}

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
  Release();
  const std::string path = folder + "/" + kFileName;
  std::string problem;
  // Opened without O_TRUNC, because at this point the file may still carry the id of a running
  // holder.
  int fd = SafeFile::OpenRegular(path, O_RDWR | O_CREAT, problem);
  struct stat info {};
  // lstat looks at the entry itself, so a link is seen as a link even when it points to a regular
  // file.
  if (fd < 0 && ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    // A link, pipe or folder in the lock's place is never followed or written through: it goes aside.
    if (!SaveRecovery::KeepAside(path,
                                 "is " + SafeFile::KindOf(info.st_mode) + " where the lock file belongs")
             .empty())
      fd = SafeFile::OpenRegular(path, O_RDWR | O_CREAT | O_EXCL, problem);
  }
  if (fd < 0) {
    error = "cannot write to the data folder " + folder + ": " + path + " " + problem +
            "; choose a folder that can be written with --data-dir DIR";
    return false;
  }
  // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the holder to
  // quit.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK)
      error = "the data folder " + folder + " is in use by " + HolderOf(fd) +
              " (another village game); close that one or choose another folder with --data-dir";
    else
      error = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first because a shorter id would leave old digits behind: "99\n" written over
  // "12345\n" would read "99\n45\n".
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    error = "cannot write to the data folder " + folder + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Set only after every step succeeded, so held() stays false after a failed Acquire.
  fd_ = fd;
  return true;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing drops the lock; the file stays (removing it would race a starting game)
  fd_ = -1;
}

}  // namespace engine
