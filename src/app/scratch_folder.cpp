/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it on destruction
 * unless kept.
 */
#include "app/scratch_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace app {

ScratchFolder::ScratchFolder(const std::string& name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path_.empty() || kept_) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Root() {
  return std::filesystem::temp_directory_path().string();
}

}  // namespace app
