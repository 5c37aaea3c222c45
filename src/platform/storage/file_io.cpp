/*
 * Reads and replaces whole files with POSIX calls. TryWriteAllText does the replacing, and
 * WriteAllText adds the log line. Two process-wide test hooks, CrashAfter and InjectedFailure, are
 * consulted on each write to imitate a process dying midway or a disk error.
 */
#include "platform/storage/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/log/log.h"
#include "platform/trace/trace.h"

namespace engine {
namespace {

std::optional<size_t>& CrashAfter() {
  static std::optional<size_t> bytes;
  return bytes;
}

std::atomic<int>& InjectedFailure() {
  static std::atomic<int> errorNumber{0};
  return errorNumber;
}

// write may take fewer bytes than asked: if 4 of 10 are taken, the loop goes on with the other 6.
// On failure errno is left for the caller.
bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A rename is a change to the folder, so the folder needs its own sync for the new name to survive
// a power loss. A bare "save.json" has no parent part and means ".".
void SyncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

// Folders give false, and a path that cannot be examined gives false instead of throwing.
bool FileIO::Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> FileIO::ReadAllText(const std::string& path, std::string* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  // One read of the size the file has, then on to the end (a file may grow meanwhile, or report no size).
  struct stat info {};
  size_t expected = ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
  // The spare byte lets the end be seen without growing the buffer: for a 100-byte file the first
  // read can fill 100 of 101, and the next asks for 1 and gets 0.
  std::string text(expected + 1, '\0');
  size_t filled = 0;
  for (;;) {
    // Growing a full buffer also keeps the request above zero bytes; a zero-byte read returns 0
    // and would pass for the end of the file.
    if (filled == text.size()) text.resize(text.size() * 2);
    const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
    if (got > 0) {
      filled += static_cast<size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      if (error) *error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  text.resize(filled);
  return text;
}

bool FileIO::WriteAllText(const std::string& path, const std::string& text) {
  std::string error;
  if (TryWriteAllText(path, text, &error)) return true;
  Log::Error(error);
  return false;
}

bool FileIO::TryWriteAllText(const std::string& path, const std::string& text, std::string* error) {
  TraceSpan span("save", path, "save");
  auto fail = [&](int errorNumber) {
    if (error) *error = "cannot write " + path + ": " + std::strerror(errorNumber);
    return false;
  };
  // It sits beside the target because rename works only within one file system; the process id
  // keeps two processes from sharing a temporary.
  std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  // Whatever has the temporary's name (a link planted there) goes; the new file is made afresh.
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errno);
  // A limit of 5 with a 20-byte text leaves 5 bytes in the temporary; a limit of 20 or more lets
  // the write go through. `error` is not filled in here.
  if (CrashAfter() && *CrashAfter() < text.size()) {
    WriteFully(fd, text.data(), *CrashAfter());
    ::close(fd);
    return false;  // the "process" died here: the temporary file stays, the target is untouched
  }
  // Synced before the rename, otherwise a crash could leave the target's name on data that never
  // reached the disk.
  bool ok = WriteFully(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  // Kept now because the close and unlink below may overwrite errno.
  int savedErrno = errno;
  // Overrides even a successful write, and comes before the rename so the target keeps its old
  // text.
  if (int injected = InjectedFailure().load()) {
    ok = false;
    savedErrno = injected;
  }
  ::close(fd);
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    savedErrno = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return fail(savedErrno);
  }
  SyncFolderOf(path);
  return true;
}

bool FileIO::MoveAside(const std::string& path, const std::string& newPath) {
  std::error_code error;
  // A rename does not copy, so newPath has to be on the same file system.
  std::filesystem::rename(path, newPath, error);
  if (error) {
    Log::Error("cannot move " + path + " to " + newPath + ": " + error.message());
    return false;
  }
  return true;
}

void FileIO::SimulateCrashAfterBytes(std::optional<size_t> bytes) {
  CrashAfter() = bytes;
}

void FileIO::SimulateWriteFailure(int errorNumber) {
  InjectedFailure() = errorNumber;
}

int FileIO::SimulatedWriteFailure() {
  return InjectedFailure().load();
}

}  // namespace engine
