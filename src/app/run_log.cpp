/*
 * Moves the last run's log aside, starts a new one as proof that the data folder is writable, then
 * hands its path to the engine's log.
 */
#include "app/run_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace app {
namespace {

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

bool OpenRunLog(std::string& error) {
  const std::filesystem::path folder = engine::DataFolder::Path();
  const std::filesystem::path file = folder / kRunLogName;
  std::error_code ignored;
  // A failed rename is ignored: the truncating open below then starts the file afresh, losing the
  // old text but letting the run go on.
  if (std::filesystem::exists(file, ignored))
    std::filesystem::rename(file, folder / kPreviousRunLogName, ignored);
  // Probe the folder with the log itself: a run that cannot write here cannot save anything.
  std::ofstream probe(file, std::ios::trunc);
  if (!probe) {
    error = "cannot write to the data folder " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  probe << "[info] run started " << UtcNow() << '\n';
  // Closed first, so the opening line is flushed before the log takes over the file.
  probe.close();
  engine::Log::SetFile(file.string());
  return true;
}

void CloseRunLog() {
  engine::Log::SetFile("");
}

}  // namespace app
