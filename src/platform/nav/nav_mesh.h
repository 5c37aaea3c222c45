#pragma once
// A baked navigation mesh (one Detour tile) and the queries on it: nearest point, paths.
// The static functions work on the mesh of the running engine's navigation system.
#include <memory>

#include "platform/core/math.h"
#include "platform/nav/nav_mesh_hit.h"
#include "platform/nav/nav_mesh_path.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // Takes ownership of a Detour mesh that holds one tile.
  explicit NavMesh(dtNavMesh* mesh);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The nearest point of the current mesh to `sourcePosition` within `maxDistance` (straight-line) on
  // the areas of `areaMask`. False, with `hit` reset (position at infinity), when there is none.
  static bool SamplePosition(const Vector3& sourcePosition, float maxDistance, int areaMask, NavMeshHit& hit);
  // Path over the current mesh from the mesh point nearest to `source` toward `target`; a target off
  // the reachable mesh gives a partial path to the nearest reachable point.
  static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
  // The mesh of the running engine, or null before one is baked.
  static NavMesh* Current();

  bool Sample(const Vector3& sourcePosition, float maxDistance, int areaMask, NavMeshHit& hit) const;
  bool FindPath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const;

  // Polygon nearest to `point` among those overlapping the box `point` ± `halfExtents`.
  struct Location {
    unsigned int ref = 0;  // 0: nothing in range
    Vector3 point{0};
    explicit operator bool() const { return ref != 0; }
  };
  Location FindNearest(const Vector3& point, const Vector3& halfExtents, int areaMask) const;

  int polygonCount() const;
  dtNavMesh& detourMesh() const { return *mesh_; }
  dtNavMeshQuery& query() const { return *query_; }

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
  };
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
};

}  // namespace engine
