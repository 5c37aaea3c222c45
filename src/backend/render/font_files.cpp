/*
 * Turns a font's file name into a path on disk, preferring the copy under the assets folder to the
 * one in a fixed table of system paths. Find lists the candidates and stops at the first regular
 * file; Locate runs it on the game's assets folder and turns a failed search into a logged
 * warning.
 */
#include "backend/render/font_files.h"

#include <filesystem>
#include <system_error>

#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"

namespace backend {
namespace {

struct SystemFont {
  const char* name;
  const char* path;
};

// Installed by fonts-dejavu-core and fonts-vlgothic.
constexpr SystemFont kSystemFonts[] = {
    {"DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"VL-Gothic-Regular.ttf", "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf"},
};

bool IsFile(const std::string& path) {
  // The error_code overload reports failure instead of throwing, so a path that cannot be examined
  // counts as no file.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string FontFiles::SystemPath(const std::string& name) {
  for (const SystemFont& font : kSystemFonts)
    if (name == font.name) return font.path;
  return "";
}

FontFileSearch FontFiles::Find(const std::string& name, const std::string& assetsDir) {
  FontFileSearch search;
  search.tried.push_back(assetsDir + "/fonts/" + name);
  if (std::string system = SystemPath(name); !system.empty()) search.tried.push_back(system);
  for (const std::string& candidate : search.tried)
    if (IsFile(candidate)) {
      search.path = candidate;
      break;
    }
  return search;
}

std::string FontFiles::Locate(const std::string& name) {
  FontFileSearch search = Find(name, engine::Resources::AssetsDir());
  if (!search.path.empty()) return search.path;
  std::string message = "font " + name + " not found; looked in:";
  for (const std::string& candidate : search.tried) message += " " + candidate;
  engine::Log::Warning(message);
  // Find pushes the assets path unconditionally, so front() exists even for a name outside the
  // table.
  return search.tried.front();
}

}  // namespace backend
