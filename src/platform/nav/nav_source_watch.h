#pragma once
// Tells whether the geometry gathered from a scene's navigation sources may have changed: a source
// was shown, hidden, added or removed (NavMeshSource::activityVersion), or a source or one of its
// parents was moved, turned or scaled (transform change stamps). Sources are watched whether shown or
// not; they are listed again only when the scene's component list changes. Collider geometry is not
// watched.
#include <cstdint>
#include <vector>

#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/scene_cache.h"

namespace engine {

class NavMeshSource;

class NavSourceWatch {
 public:
  struct Reading {
    std::uint64_t activity = 0;
    std::uint64_t latestMove = 0;  // the largest transform change stamp over the sources' chains
    bool operator==(const Reading&) const = default;
  };
  // The sources' state now: two equal readings saw the same sources in the same places.
  Reading Read(const Scene& scene);
  // A hash of what a gathering with `changes` would see of the sources of the last Read: which are
  // active and enabled, their layers and their world matrices (not their shapes' fields). Equal
  // fingerprints most likely gather equal geometry; it costs a small part of a gathering.
  std::uint64_t Fingerprint(const ActivityChanges& changes) const;

 private:
  SceneCache<std::vector<const NavMeshSource*>> sources_;
  const std::vector<const NavMeshSource*>* read_ = nullptr;  // the sources of the last Read
};

}  // namespace engine
