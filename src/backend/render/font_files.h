#pragma once
// Where the game's fonts are read from: the copy in the assets (a build folder, a plain `cmake --install`),
// else the system's font package's file (the Debian package ships no copy and depends on fonts-dejavu-core
// and fonts-vlgothic instead).
#include <string>
#include <vector>

namespace backend {

struct FontFileSearch {
  std::string path;                // the file to read; empty when no candidate exists
  std::vector<std::string> tried;  // every candidate, in order
};

class FontFiles {
 public:
  // `name` is a file name such as "DejaVuSans-Bold.ttf".
  static FontFileSearch Find(const std::string& name, const std::string& assetsDir);
  // Find in the game's assets folder; the path to read (the bundled one when nothing exists, so that the
  // reader's error names it), with a warning naming every candidate when none exists.
  static std::string Locate(const std::string& name);
  // The system's copy of a font the game uses (empty for a name the game does not use).
  static std::string SystemPath(const std::string& name);
};

}  // namespace backend
