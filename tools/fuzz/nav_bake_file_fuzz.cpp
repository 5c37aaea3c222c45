// A kept navigation bake (navcache/navmesh-<key>.bin): its header and checksum are judged, and its tile
// is handed to Detour, checked or not, then asked for a nearest point and a path.
#include <cstring>

#include "fuzz_target.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_hit.h"
#include "platform/nav/nav_mesh_path.h"

namespace {

void Load(std::string_view tile) {
  try {
    std::unique_ptr<engine::NavMesh> mesh = engine::NavMeshBuilder::FromTile(tile);
    engine::NavMeshHit hit;
    mesh->Sample({0, 0, 0}, 50.0f, -1, hit);
    engine::NavMeshPath path;
    mesh->FindPath({-5, 0, -5}, {5, 0, 5}, -1, path);
  } catch (const engine::NavBuildError&) {
  }
}

int FuzzNavBakeFile(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  // The key the file claims, so that the checks past the key are reached too.
  std::uint64_t key = 0;
  if (size >= 24) std::memcpy(&key, data + 16, sizeof key);
  std::string problem;
  if (std::optional<std::string> tile = engine::NavBakeCache::Decode(key, file, problem)) Load(*tile);
  // The tile as a bake's content: the checksum is no secret, so what follows it must hold by itself.
  Load(size > 40 ? file.substr(40) : file);
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(nav_bake_file, FuzzNavBakeFile)
