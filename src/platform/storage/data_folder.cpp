/*
 * Works out the persistent data folder on first use and keeps the answer in function-local
 * statics. Path() resolves and creates the folder, and Set() clears the cached result so that the
 * next call resolves again. Path() returns a reference to that cached string, so a later Set()
 * changes what the reference shows.
 */
#include "platform/storage/data_folder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

std::string& Chosen() {
  static std::string chosen;
  return chosen;
}

std::string& Resolved() {
  static std::string resolved;
  return resolved;
}

std::string& CreationProblem() {
  static std::string problem;
  return problem;
}

}  // namespace

std::string DataFolder::DefaultPath() {
  // A variable that is set but empty counts as unset and falls through to the next rule.
  if (const char* dir = std::getenv("VILLAGE_DATA_DIR"); dir && *dir) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/village";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/village";
  return "./village-data";
}

void DataFolder::Set(const std::string& path) {
  Chosen() = path;
  Resolved().clear();
  CreationProblem().clear();
}

const std::string& DataFolder::Path() {
  std::string& resolved = Resolved();
  if (resolved.empty()) {
    // Trailing slashes go, so "/data/saves//" becomes "/data/saves", while "/" alone stays.
    resolved = Chosen().empty() ? DefaultPath() : Chosen();
    while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
    std::error_code error;
    std::filesystem::create_directories(resolved, error);
    if (error)
      CreationProblem() = "cannot create the data folder " + resolved + ": " + error.message() +
                          "; choose a folder that can be written with --data-dir DIR (or VILLAGE_DATA_DIR)";
  }
  return resolved;
}

const std::string& DataFolder::Problem() {
  // Resolving first makes sure creation has been tried before its outcome is reported.
  Path();
  return CreationProblem();
}

}  // namespace engine
