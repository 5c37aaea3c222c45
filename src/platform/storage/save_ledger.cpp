/*
 * Appends a record of save units to a file when an environment variable names one. Installation
 * opens the file and gives the saver an observer, which turns its calls into records and owns the
 * descriptor through what it captures.
 */
#include "platform/storage/save_ledger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/log/log.h"
#include "platform/storage/file_saver.h"

namespace engine {
namespace {

class LedgerFile {
 public:
  explicit LedgerFile(int fd) : fd_(fd) {}
  ~LedgerFile() { ::close(fd_); }
  void Append(const std::string& record) const {
    const char* data = record.data();
    size_t left = record.size();
    while (left > 0) {
      const ssize_t written = ::write(fd_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return;
      data += written;
      left -= static_cast<size_t>(written);
    }
  }

 private:
  int fd_;
};

}  // namespace

bool SaveLedger::InstallFromEnvironment(FileSaver& saver) {
  const char* path = std::getenv(kVariable);
  if (!path || !*path) return true;
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    Log::Error(std::string("cannot open the save ledger ") + path + ": " + std::strerror(errno));
    return false;
  }
  // Shared because a std::function must be copyable, while the descriptor may be closed only once,
  // with the last copy.
  auto ledger = std::make_shared<LedgerFile>(fd);
  saver.SetUnitObserver([ledger](std::uint64_t unit, const SaveBatch* handedOver) {
    if (!handedOver) {
      ledger->Append("L " + std::to_string(unit) + "\n");
      return;
    }
    const std::string bytes = handedOver->Encode();
    // Joined into one string so that header and bytes go to a single write; the size marks where
    // the bytes end.
    ledger->Append("U " + std::to_string(unit) + " " + std::to_string(bytes.size()) + "\n" + bytes);
  });
  return true;
}

}  // namespace engine
