/*
 * Answers nearest-point and path questions on one Detour mesh. The static calls find the mesh of
 * the running engine and pass the question on, reporting failure when there is no engine, system
 * or mesh. Sample and FindPath both begin with FindNearest, which snaps a free point to a polygon,
 * and FindPath then searches polygons and pulls the result into corners. An area mask becomes a
 * Detour filter on the way, and the queries share the node pool of query_.
 */
#include "platform/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/loop/engine.h"
#include "platform/nav/nav_areas.h"
#include "platform/nav/navigation_system.h"

namespace engine {
namespace {

// Size of the query's search node pool. A search that runs out of nodes ends with the best path
// found so far, which FindPath then reports as partial.
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxPathCorners = 256;
// How far a path's end points may lie from the mesh.
const Vector3 kPathEndReach{4.0f, 4.0f, 4.0f};

// A polygon passes when its flags share at least one bit with the include flags made from the
// mask.
dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter filter;
  filter.setIncludeFlags(NavAreas::IncludeFlags(areaMask));
  filter.setExcludeFlags(0);
  return filter;
}

// Visits the polygons in a box and keeps the closest point in three dimensions.
class NearestPointQuery : public dtPolyQuery {
 public:
  // Keeps the pointer and not the coordinates, so the caller's array must live as long as the
  // query object.
  NearestPointQuery(const dtNavMeshQuery& query, const float* center) : query_(query), center_(center) {}
  void process(const dtMeshTile* /*tile*/, dtPoly** /*polys*/, dtPolyRef* refs, int count) override {
    // Detour hands over polygons in batches and may call this several times for one search, so the
    // best result is kept in members between calls.
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], center_, closest, nullptr))) continue;
      float distanceSquared = dtVdistSqr(center_, closest);
      if (distanceSquared < bestDistanceSquared_) {
        bestDistanceSquared_ = distanceSquared;
        best_ = refs[i];
        dtVcopy(bestPoint_, closest);
      }
    }
  }
  dtPolyRef best() const { return best_; }
  Vector3 bestPoint() const { return {bestPoint_[0], bestPoint_[1], bestPoint_[2]}; }

 private:
  const dtNavMeshQuery& query_;
  const float* center_;
  dtPolyRef best_ = 0;
  float bestPoint_[3] = {0, 0, 0};
  float bestDistanceSquared_ = std::numeric_limits<float>::max();
};

Vector3 PolygonNormal(const dtNavMesh& mesh, dtPolyRef ref) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return math::Up();
  // Newell's method over the polygon's outline.
  Vector3 normal{0};
  // For the square (0,0), (1,0), (1,1), (0,1) in x and z at height 0, the y terms add up to -2 and
  // the others to 0. That normalizes to (0,-1,0) and is flipped upward below, so the winding of
  // the outline does not matter.
  for (int i = 0; i < poly->vertCount; ++i) {
    const float* a = &tile->verts[poly->verts[i] * 3];
    const float* b = &tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3];
    normal.x += (a[1] - b[1]) * (a[2] + b[2]);
    normal.y += (a[2] - b[2]) * (a[0] + b[0]);
    normal.z += (a[0] - b[0]) * (a[1] + b[1]);
  }
  normal = math::Normalized(normal);
  if (normal.y < 0) normal = -normal;
  return math::SqrMagnitude(normal) > 0 ? normal : math::Up();
}

}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh(dtNavMesh* mesh) : mesh_(mesh), query_(dtAllocNavMeshQuery()) {
  // The query keeps a pointer to the mesh. mesh_ is declared before query_, so the query is
  // destroyed first.
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes)))
    throw std::runtime_error("navigation mesh: cannot set up its query");
}

NavMesh::~NavMesh() = default;

NavMesh* NavMesh::Current() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  NavigationSystem* system = engine->FindSystem<NavigationSystem>();
  return system ? system->navMesh() : nullptr;
}

bool NavMesh::SamplePosition(const Vector3& sourcePosition, float maxDistance, int areaMask,
                             NavMeshHit& hit) {
  hit = NavMeshHit{};
  const NavMesh* mesh = Current();
  return mesh && mesh->Sample(sourcePosition, maxDistance, areaMask, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
  path.Clear();
  const NavMesh* mesh = Current();
  return mesh && mesh->FindPath(source, target, areaMask, path);
}

NavMesh::Location NavMesh::FindNearest(const Vector3& point, const Vector3& halfExtents, int areaMask) const {
  Location location;
  // NaN or infinite coordinates have no nearest polygon; the empty location, with ref 0, is
  // returned before they reach Detour.
  if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return location;
  const float center[3] = {point.x, point.y, point.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtQueryFilter filter = FilterFor(areaMask);
  NearestPointQuery nearest(*query_, center);
  query_->queryPolygons(center, extents, &filter, &nearest);
  location.ref = nearest.best();
  location.point = nearest.bestPoint();
  return location;
}

bool NavMesh::Sample(const Vector3& sourcePosition, float maxDistance, int areaMask, NavMeshHit& hit) const {
  hit = NavMeshHit{};
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(maxDistance >= 0)) return false;
  Location nearest = FindNearest(sourcePosition, Vector3(maxDistance), areaMask);
  if (!nearest) return false;
  float distance = math::Distance(sourcePosition, nearest.point);
  // The search box reaches further than the sphere: with maxDistance 2, a point off by 1.5 on each
  // axis is inside the box but about 2.6 away. As this is the closest point found, no other
  // candidate can be in range either.
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(nearest.ref, &area);
  hit.position = nearest.point;
  hit.normal = PolygonNormal(*mesh_, nearest.ref);
  hit.distance = distance;
  hit.mask = NavAreas::FlagOf(area);
  hit.hit = true;
  return true;
}

bool NavMesh::FindPath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const {
  path.Clear();
  Location start = FindNearest(source, kPathEndReach, areaMask);
  Location end = FindNearest(target, kPathEndReach, areaMask);
  if (!start || !end) return false;
  dtQueryFilter filter = FilterFor(areaMask);
  const float startPos[3] = {start.point.x, start.point.y, start.point.z};
  float endPos[3] = {end.point.x, end.point.y, end.point.z};
  dtPolyRef polygons[kMaxPathPolygons];
  int polygonCount = 0;
  dtStatus status = query_->findPath(start.ref, end.ref, startPos, endPos, &filter, polygons, &polygonCount,
                                     kMaxPathPolygons);
  if (dtStatusFailed(status) || polygonCount == 0) return false;
  // When the end cannot be reached, Detour still succeeds with a path to the polygon closest to
  // it, so the last polygon tells the two cases apart. The end point must then move onto that
  // polygon, because the corners are pulled toward a point inside the corridor.
  bool partial = polygons[polygonCount - 1] != end.ref;
  if (partial) query_->closestPointOnPoly(polygons[polygonCount - 1], endPos, endPos, nullptr);
  float corners[kMaxPathCorners * 3];
  int cornerCount = 0;
  query_->findStraightPath(startPos, endPos, polygons, polygonCount, corners, nullptr, nullptr, &cornerCount,
                           kMaxPathCorners);
  for (int i = 0; i < cornerCount; ++i)
    path.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

int NavMesh::polygonCount() const {
  const dtNavMesh& mesh = *mesh_;
  int count = 0;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    // Detour keeps a fixed array of tile slots, and a slot without a header holds no tile.
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

}  // namespace engine
