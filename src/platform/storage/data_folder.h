#pragma once
// The persistent data folder: --data-dir, else VILLAGE_DATA_DIR, else $XDG_DATA_HOME/village
// (~/.local/share/village). Created on first use.
#include <string>

namespace engine {

class DataFolder {
 public:
  // The folder for this run; creates it when missing.
  static const std::string& Path();
  // Why the folder could not be created (one line that suggests --data-dir), or empty.
  static const std::string& Problem();
  // Chooses the folder explicitly (the --data-dir flag, tests). Empty: back to the default rule.
  static void Set(const std::string& path);
  // The folder the default rule picks from the environment.
  static std::string DefaultPath();
};

}  // namespace engine
