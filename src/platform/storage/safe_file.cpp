/*
 * Opens and reads paths on the condition that they are regular files, and clears away what stands
 * in the way. OpenRegular() opens first and then inspects the descriptor, so the file that was
 * judged is the file that gets used. ReadRegular() builds on it and adds a size limit. Discard()
 * and MakeRoomFor() inspect the path with lstat, so a link is judged as a link and not by its
 * target.
 */
#include "platform/storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/storage/file_io.h"
#include "platform/storage/save_recovery.h"

namespace engine {

std::string SafeFile::KindOf(unsigned mode) {
  if (S_ISREG(mode)) return "";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

int SafeFile::OpenRegular(const std::string& path, int flags, std::string& problem) {
  // O_NONBLOCK keeps the open from waiting on a named pipe with no writer, and O_NOFOLLOW turns a
  // link as the last part of the path into ELOOP. The mode 0644 matters only when `flags` has
  // O_CREAT.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem =
        errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved because close() may change errno.
    const int reason = errno;
    problem = std::string("cannot be opened: ") + std::strerror(reason);
    ::close(fd);
    // Callers take ENOENT to mean that there is no file, and here one was already open.
    errno = reason == ENOENT ? EIO : reason;
    return -1;
  }
  if (const std::string kind = KindOf(info.st_mode); !kind.empty()) {
    problem = "is " + kind + ", not a regular file";
    ::close(fd);
    errno = EINVAL;  // it exists: not to be taken for a missing file
    return -1;
  }
  return fd;
}

void SafeFile::Discard(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode))
    FileIO::MoveAside(path, SaveRecovery::AsideName(path));
  else
    ::unlink(path.c_str());
}

void SafeFile::MakeRoomFor(const std::string& path) {
  struct stat info {};
  // Only a folder or a special file is moved; rename() cannot put a file in a folder's place.
  if (::lstat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return;
  FileIO::MoveAside(path, SaveRecovery::AsideName(path));
}

SafeFile::Read SafeFile::ReadRegular(const std::string& path, std::size_t maxBytes) {
  Read result;
  std::string problem;
  const int fd = OpenRegular(path, O_RDONLY, problem);
  if (fd < 0) {
    // Relies on the errno OpenRegular() leaves, so no other call may come between.
    result.missing = errno == ENOENT;
    result.problem = problem;
    return result;
  }
  struct stat info {};
  ::fstat(fd, &info);
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size > maxBytes) {
    result.problem =
        "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    ::close(fd);
    return result;
  }
  // A file growing while it is read is cut at the limit and refused, never read without end.
  std::string text(size + 1, '\0');
  std::size_t filled = 0;
  // The buffer is one byte longer than the reported size, so a file that does not change needs no
  // growth: 10 bytes fill 10 of 11, and the next read returns 0.
  while (filled < text.size()) {
    const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
      // Growth stops at one byte over the limit, enough to prove the file too long. With a limit
      // of 10 and a file first seen at 4 bytes, the buffer goes 5, 10, 11; filling all 11 ends the
      // loop and the check below refuses it.
      if (filled == text.size() && text.size() <= maxBytes)
        text.resize(std::min(text.size() * 2, maxBytes + 1));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      result.problem = std::string("cannot be read: ") + std::strerror(errno);
      ::close(fd);
      return result;
    }
  }
  ::close(fd);
  if (filled > maxBytes) {
    result.problem = "grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read";
    return result;
  }
  text.resize(filled);
  result.text = std::move(text);
  return result;
}

}  // namespace engine
