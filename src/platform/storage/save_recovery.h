#pragma once
// Keeping a save file that could not be read: it is renamed aside ("worldData.txt.bad-20260102-030405")
// so that a fresh file can take its place without erasing what the old one held, and a warning names
// the file, the cause and where the old text went.
#include <string>

namespace engine {

class SaveRecovery {
 public:
  // Renames `path` aside and logs a warning with `cause`. Returns the new path (empty when the rename
  // failed; the failure is logged too).
  static std::string KeepAside(const std::string& path, const std::string& cause);
  // The name KeepAside would choose now: `path` + ".bad-" + UTC time, with a counter when taken.
  static std::string AsideName(const std::string& path);
};

}  // namespace engine
