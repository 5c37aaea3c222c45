/*
 * Answers cheaply whether a scene's navigation sources have changed. Read refreshes the cached
 * source list and sums it up in two numbers, while Fingerprint hashes the sources in more detail.
 * Fingerprint works on the list that the last Read left in `read_`, so Read must come first.
 */
#include "platform/nav/nav_source_watch.h"

#include <algorithm>
#include <cstring>

#include "platform/nav/nav_mesh_source.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

NavSourceWatch::Reading NavSourceWatch::Read(const Scene& scene) {
  read_ = &sources_.Get(scene, [](const Scene& from, std::vector<const NavMeshSource*>& sources) {
    // Inactive sources are listed too, since `changes` may make them active in Fingerprint.
    const std::vector<NavMeshSource*> found = from.FindObjectsOfType<NavMeshSource>(true);
    sources.assign(found.begin(), found.end());
  });
  Reading reading{NavMeshSource::activityVersion(), 0};
  for (const NavMeshSource* source : *read_)
    reading.latestMove = std::max(reading.latestMove, source->transform().WorldChangeStamp());
  return reading;
}

std::uint64_t NavSourceWatch::Fingerprint(const ActivityChanges& changes) const {
  std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a over 64-bit words
  auto add = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3ULL; };
  // Before the first Read the result is just the starting value.
  if (!read_) return hash;
  for (const NavMeshSource* source : *read_) {
    const GameObject& object = source->gameObject();
    if (!source->enabled() || !NavMeshSurface::ActiveWith(object, changes)) continue;
    // The address identifies the source, so fingerprints are comparable only within one run.
    add(reinterpret_cast<std::uintptr_t>(source));
    add(static_cast<std::uint64_t>(object.layer));
    const glm::mat4 matrix = source->transform().localToWorldMatrix();
    const float* values = &matrix[0][0];
    // Packs two floats into each word, so the 16 matrix values take 8 rounds; their bits are
    // hashed, so 0.0 and -0.0 differ.
    for (int i = 0; i < 16; i += 2) {
      std::uint32_t low, high;
      std::memcpy(&low, values + i, sizeof low);
      std::memcpy(&high, values + i + 1, sizeof high);
      add(static_cast<std::uint64_t>(high) << 32 | low);
    }
  }
  return hash;
}

}  // namespace engine
