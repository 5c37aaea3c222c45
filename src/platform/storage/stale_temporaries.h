#pragma once
// Temporary files of atomic writes ("<file>.tmp-<pid>") left behind by a process that died mid-write.
// Nothing reads them; they are removed at start when their process no longer runs.
#include <string>

namespace engine {

class StaleTemporaries {
 public:
  // Removes, in `folder` (not below it), every "<name>.tmp-<pid>" whose process no longer runs or is
  // this process (a reused id: this process has not written yet). Returns how many went; each is
  // logged.
  static int Remove(const std::string& folder);
  // The process id in a temporary file's name, or 0 when the name is not one.
  static long PidOf(const std::string& fileName);
};

}  // namespace engine
