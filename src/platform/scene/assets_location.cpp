/*
 * Looks for the game's asset folder and words the outcome when there is none. The argument-free
 * Locate takes its inputs from the environment or the executable's path and passes them to the
 * three-argument Locate, which probes the disk and fills a Search. Problem turns that record into
 * a message, relying on the order in which folders were pushed to it.
 */
#include "platform/scene/assets_location.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "build_info.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable path count as false instead of throwing.
bool IsFolder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool HoldsAssets(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / AssetsLocation::kMarkerFile, error);
}

// Works on the text alone, so it also tidies folders that do not exist: "bin/../share" becomes
// "share".
std::string Clean(const fs::path& path) {
  return path.lexically_normal().string();
}

}  // namespace

AssetsLocation::Search AssetsLocation::Locate(const std::string& overrideFolder,
                                              const std::string& overrideVariable,
                                              const std::string& executableFolder) {
  Search search;
  if (!overrideFolder.empty()) {
    search.overrideVariable = overrideVariable;
    search.tried.push_back(overrideFolder);
    // A bad override leaves the folder empty and still returns, so the mistake is reported rather
    // than hidden by assets found elsewhere.
    if (IsFolder(overrideFolder)) search.folder = overrideFolder;
    return search;
  }
  if (executableFolder.empty()) return search;
  // A build folder (its "assets" links to the source tree's), or a copy with the assets beside the
  // executable; then the install layout, <prefix>/bin/village with <prefix>/share/games/village.
  for (const fs::path& candidate :
       {fs::path(executableFolder) / "assets",
        fs::path(executableFolder) / village_build::kInstalledAssetsFromExecutable}) {
    // Recorded before the test, so failures are listed and back() below is this candidate.
    search.tried.push_back(Clean(candidate));
    if (HoldsAssets(candidate)) {
      // Through the build folder's link to the real folder, so that messages name the files one edits.
      std::error_code error;
      fs::path real = fs::canonical(candidate, error);
      search.folder = error ? search.tried.back() : real.string();
      break;
    }
  }
  return search;
}

AssetsLocation::Search AssetsLocation::Locate() {
  // The newer name wins when both are set; an empty value counts as unset.
  for (const char* variable : {kOverrideVariable, kLegacyOverrideVariable})
    if (const char* folder = std::getenv(variable); folder && *folder) return Locate(folder, variable, "");
  // A failed search is kept for the rest of the process too.
  static const Search nearExecutable = Locate("", "", ExecutableFolder());
  return nearExecutable;
}

std::string AssetsLocation::ExecutableFolder() {
  std::error_code error;
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return executable.parent_path().string();
}

std::string AssetsLocation::Problem(const Search& search) {
  if (search.found()) return "";
  if (!search.overrideVariable.empty())
    return search.overrideVariable + " names \"" + search.tried.front() + "\", which is not a folder";
  // Nothing tried means there was neither an override nor an executable folder.
  if (search.tried.empty())
    return std::string("cannot find the game's assets: the executable's own path is unknown; set ") +
           kOverrideVariable + " to the assets folder";
  std::string message =
      std::string("cannot find the game's assets (a folder with ") + kMarkerFile + "); looked in:";
  for (const std::string& folder : search.tried) message += "\n  " + folder;
  return message + "\nreinstall the game, or set " + kOverrideVariable + " to the assets folder";
}

}  // namespace engine
