// Where the game's assets are: an override from the environment, else a folder found from the executable's
// own path (the build folder and the install layout alike), so that the game runs wherever it was built or
// installed.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AssetsLocation {
 public:
  // The outcome of a search: the folder (empty when none holds the assets) and every folder looked at, in
  // order.
  struct Search {
    std::string folder;
    std::vector<std::string> tried;
    std::string overrideVariable;  // the environment variable that named the folder, if one did
    bool found() const { return !folder.empty(); }
  };

  // The environment variable that overrides the search, and its older name, still honoured.
  static constexpr const char* kOverrideVariable = "VILLAGE_ASSETS_DIR";
  static constexpr const char* kLegacyOverrideVariable = "VILLAGE_ASSETS";

  // Searches for this process: the override when set, else near the running executable. The search near the
  // executable runs once; the override is read on every call (tests point it at their own folders).
  static Search Locate();
  // The same search for an executable in `executableFolder`, with `overrideFolder`/`overrideVariable` the
  // override (empty when unset). A folder near the executable holds the assets when it has the village scene;
  // an override only has to be a folder.
  static Search Locate(const std::string& overrideFolder, const std::string& overrideVariable,
                       const std::string& executableFolder);
  // The folder of the running executable (from /proc/self/exe), or empty when it cannot be read.
  static std::string ExecutableFolder();
  // The message for a search that found nothing: every folder tried and how to fix it.
  static std::string Problem(const Search& search);
  // The file whose presence marks a folder of the game's assets.
  static constexpr const char* kMarkerFile = "scenes/village.json";
};

}  // namespace engine
