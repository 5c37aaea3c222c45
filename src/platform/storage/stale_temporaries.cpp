/*
 * Clears a folder of temporary files whose writer is gone. The process id is parsed from each
 * regular file's name, then the system is asked whether that process exists; only a file with a
 * valid id and no other running owner is deleted.
 */
#include "platform/storage/stale_temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/log/log.h"

namespace engine {
namespace {

constexpr std::string_view kMarker = ".tmp-";

bool Running(long pid) {
  if (pid == static_cast<long>(::getpid())) return false;
  // Signal 0 delivers nothing and only tests existence; EPERM means the process exists but belongs
  // to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

long StaleTemporaries::PidOf(const std::string& fileName) {
  size_t at = fileName.rfind(kMarker);
  if (at == std::string::npos || at == 0) return 0;
  std::string digits = fileName.substr(at + kMarker.size());
  // Nine digits at most keep the number within a 32-bit id, so neither stol nor the cast to pid_t
  // can overflow: "a.txt.tmp-123" gives 123, "a.txt.tmp-12x" gives 0.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  long pid = std::stol(digits);
  return pid > 0 ? pid : 0;
}

int StaleTemporaries::Remove(const std::string& folder) {
  int removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    long pid = PidOf(entry.path().filename().string());
    if (pid == 0 || Running(pid)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry.path(), removeError)) {
      Log::Info("removed " + entry.path().string() + ", left by process " + std::to_string(pid) +
                " mid-write");
      ++removed;
    } else {
      Log::Warning("cannot remove the stale temporary file " + entry.path().string() + ": " +
                   removeError.message());
    }
  }
  return removed;
}

}  // namespace engine
