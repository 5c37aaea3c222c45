/*
 * Renames an unreadable file to a free name beside it and logs the cause. KeepAside asks AsideName
 * for the name, attempts the move and reports either outcome with one warning; its return value
 * tells the caller whether the old file survived.
 */
#include "platform/storage/save_recovery.h"

#include <chrono>
#include <ctime>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"

namespace engine {

std::string SaveRecovery::AsideName(const std::string& path) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string base = path + ".bad-" + stamp;
  std::string candidate = base;
  // Two files set aside in the same second share a stamp: the second becomes "...-2", the next
  // "...-3".
  for (int counter = 2; FileIO::Exists(candidate); ++counter)
    candidate = base + "-" + std::to_string(counter);
  return candidate;
}

std::string SaveRecovery::KeepAside(const std::string& path, const std::string& cause) {
  std::string aside = AsideName(path);
  if (!FileIO::MoveAside(path, aside)) {
    Log::Warning(path + ": " + cause + "; the file could not be kept aside and will be replaced");
    return "";
  }
  Log::Warning(path + ": " + cause + "; kept the old file as " + aside);
  return aside;
}

}  // namespace engine
