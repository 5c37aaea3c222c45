#pragma once
// Baked navigation meshes kept as files, keyed by a hash of everything a bake reads (the geometry,
// the settings and the builder's version), so that a bake whose inputs were seen before costs a file
// read instead of a frame. Changed geometry gives another key, so a kept mesh never stands in for
// geometry it was not baked from. Bakes are written to the writable folder (the data folder's);
// read-only folders (one made by the build for the village's first start) are read after it.
//
// A file that is not a regular file (a link, pipe, folder or device), is larger than kMaxFileBytes,
// cannot be read, is cut short, belongs to another key or fails its checksum (which covers the key with
// the content, so a mesh relabelled with another key fails it) is ignored with a warning naming it, and
// the mesh is baked again; a prebaked file beside the executable is judged the same way. Files are written
// without waiting for the disk (a torn one fails its checksum); the oldest go once there are more than
// kMaxFiles.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nav/nav_build_input.h"

namespace engine {

class NavBakeCache {
 public:
  static constexpr int kMaxFiles = 24;
  // A bake of the village is a few kilobytes (ten villages a few hundred); larger files are not read.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  // The key of a bake: equal inputs, equal keys.
  static std::uint64_t KeyOf(const NavBuildInput& input, const NavBuildSettings& settings);
  // Where kept bakes are read and written; an empty writable folder keeps nothing (the default).
  static void SetFolders(std::string writable, std::vector<std::string> readOnly = {});
  static bool enabled();
  struct Kept {
    std::string tile;  // a Detour tile
    std::string path;  // the file it was read from
  };
  // The tile kept for `key`, if a sound one is found.
  static std::optional<Kept> Load(std::uint64_t key);
  // Keeps `tile` under `key` in the writable folder. False (logged) when it could not be written.
  static bool Store(std::uint64_t key, std::string_view tile);

  static std::string FileName(std::uint64_t key);
  // The file's whole content for `tile` under `key` (what Store writes).
  static std::string Encode(std::uint64_t key, std::string_view tile);
  // The tile of a file's content, or the reason it is refused.
  static std::optional<std::string> Decode(std::uint64_t key, std::string_view file, std::string& problem);
};

}  // namespace engine
