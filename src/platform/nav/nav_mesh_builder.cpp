/*
 * Turns triangles, solid boxes and carved volumes into the bytes of one Detour tile, and such
 * bytes into a live NavMesh. Baking runs the Recast stages in a fixed order, each on the result of
 * those before it, and ends by packing the polygons with their areas and flags. Loading first
 * compares the header's counts with the length of the bytes, then the contents with those counts,
 * and only then gives Detour a copy. A failed stage throws NavBuildError, while input that leaves
 * no polygons gives an empty tile, which Build turns into a null mesh.
 */
#include "platform/nav/nav_mesh_builder.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/nav/nav_areas.h"

namespace engine {
namespace {

// Equal to Detour's own limit, DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses polygons with
// more.
constexpr int kVerticesPerPolygon = 6;
// In world units; Configure turns it into cells, so a cell size of 0.25 gives 48.
constexpr float kMaxEdgeLength = 12.0f;
// In cells: how far a simplified outline may stray from the traced one.
constexpr float kMaxSimplificationError = 1.3f;
constexpr float kMergeRegionArea = 20.0f;  // square units
// The heightfield starts a hair above a multiple of the cell height: a flat floor at such a multiple
// then ends its span at the floor instead of one cell above it.
constexpr float kFloorOffset = 0.01f;
// Larger bakes would take seconds and hundreds of megabytes.
constexpr long long kMaxCells = 4096LL * 4096;
// Recast area ids: walkable triangles use 1 + their area so that 0 stays Recast's "blocked".
unsigned char RecastAreaOf(int area) {
  return area == NavBuildInput::kObstacle ? RC_NULL_AREA : 1 + area;
}

// Handles of these types release their Recast object on scope exit, also when Require throws
// halfway through a bake.
template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// `step` completes the sentence of the message, so pass a phrase such as "building regions".
void Require(bool ok, const char* step) {
  if (!ok) throw NavBuildError(std::string("navigation bake failed while ") + step);
}

// Starts inside out, so the first point added becomes both corners.
struct Bounds {
  Vector3 min{std::numeric_limits<float>::max()};
  Vector3 max{std::numeric_limits<float>::lowest()};
  void Add(const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// Keeps references to the input and the settings, which must outlive it. Configure fills config_,
// and the later stages read their sizes from there, so it has to run first.
class Bake {
 public:
  Bake(const NavBuildInput& input, const NavBuildSettings& settings) : input_(input), settings_(settings) {}

  std::string Run() {
    Configure();
    Heightfield solid = Rasterize();
    // This filter can make a blocked span walkable again when its top is within climbing reach of
    // a walkable span below it. The two filters after it only take walkability away, so running
    // them earlier would let it undo their work.
    rcFilterLowHangingWalkableObstacles(&context_, config_.walkableClimb, *solid);
    rcFilterLedgeSpans(&context_, config_.walkableHeight, config_.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context_, config_.walkableHeight, *solid);
    CompactHeightfield compact(rcAllocCompactHeightfield());
    Require(compact && rcBuildCompactHeightfield(&context_, config_.walkableHeight, config_.walkableClimb,
                                                 *solid, *compact),
            "building the compact heightfield");
    // The compact heightfield has its own copy of what later stages need, so this memory can go
    // before they allocate theirs.
    solid.reset();
    // Carving comes before erosion so that agents also keep their radius away from the carved
    // volumes.
    Carve(*compact);
    // Shrinks the walkable area by the agent radius, so that the mesh marks where an agent's
    // centre may be and paths can treat the agent as a point.
    Require(rcErodeWalkableArea(&context_, config_.walkableRadius, *compact), "eroding by the agent radius");
    // rcBuildRegions grows its regions from this distance field and cannot run without it. Its
    // border size of 0 fits a single tile, which has no neighbours to join.
    Require(rcBuildDistanceField(&context_, *compact), "building the distance field");
    Require(rcBuildRegions(&context_, *compact, 0, config_.minRegionArea, config_.mergeRegionArea),
            "building regions");
    ContourSet contours(rcAllocContourSet());
    Require(contours && rcBuildContours(&context_, *compact, config_.maxSimplificationError,
                                        config_.maxEdgeLen, *contours),
            "tracing contours");
    PolyMesh polygons(rcAllocPolyMesh());
    Require(polygons && rcBuildPolyMesh(&context_, *contours, config_.maxVertsPerPoly, *polygons),
            "building polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    Require(detail && rcBuildPolyMeshDetail(&context_, *polygons, *compact, config_.detailSampleDist,
                                            config_.detailSampleMaxError, *detail),
            "building the detail mesh");
    if (polygons->npolys == 0) return {};
    return Pack(*polygons, *detail);
  }

 private:
  // Converts world units to cells, rounding against the agent: height and radius up, climb down.
  // With a cell height of 0.25, an agent height of 1.8 is 7.2 and becomes 8 cells, and a climb of
  // 0.4 is 1.6 and becomes 1. With a cell size of 0.3, a radius of 0.5 becomes 2.
  void Configure() {
    Bounds bounds;
    // Only walkable triangles size the grid; obstacles and solid boxes far from them do not
    // enlarge it.
    for (const auto& t : input_.triangles())
      if (t.area != NavBuildInput::kObstacle) {
        bounds.Add(t.a);
        bounds.Add(t.b);
        bounds.Add(t.c);
      }
    float margin = settings_.agentRadius + settings_.cellSize;
    const float cs = settings_.cellSize, ch = settings_.cellHeight;
    config_ = rcConfig{};
    config_.cs = cs;
    config_.ch = ch;
    config_.walkableSlopeAngle = settings_.agentSlope;
    config_.walkableHeight = static_cast<int>(std::ceil(settings_.agentHeight / ch));
    config_.walkableClimb = static_cast<int>(std::floor(settings_.agentClimb / ch));
    config_.walkableRadius = static_cast<int>(std::ceil(settings_.agentRadius / cs));
    config_.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cs);
    config_.maxSimplificationError = kMaxSimplificationError;
    // Areas divide by the square of the cell size: at 0.25, the merge area of 20 square units is
    // 20 / 0.0625 = 320 cells.
    config_.minRegionArea = static_cast<int>(settings_.minRegionArea / (cs * cs));
    config_.mergeRegionArea = static_cast<int>(kMergeRegionArea / (cs * cs));
    config_.maxVertsPerPoly = kVerticesPerPolygon;
    // The two detail settings stay in world units, unlike the cell counts above.
    config_.detailSampleDist = 6.0f * cs;
    config_.detailSampleMaxError = 1.0f * ch;
    config_.bmin[0] = bounds.min.x - margin;
    // With a floor at 0, an agent height of 2 and cells 0.25 high, this is -2 + 0.0025 = -1.9975.
    // The floor then lies at 7.99 cells and its span ends at 8; without the offset it would lie at
    // exactly 8, and the span, at least one cell thick, would end at 9.
    config_.bmin[1] = std::floor((bounds.min.y - settings_.agentHeight) / ch) * ch + kFloorOffset * ch;
    config_.bmin[2] = bounds.min.z - margin;
    config_.bmax[0] = bounds.max.x + margin;
    config_.bmax[1] = bounds.max.y + settings_.agentHeight;
    config_.bmax[2] = bounds.max.z + margin;
    rcCalcGridSize(config_.bmin, config_.bmax, cs, &config_.width, &config_.height);
    // Widened before multiplying, since the product of two large grid sides can overflow an int.
    if (static_cast<long long>(config_.width) * config_.height > kMaxCells)
      throw NavBuildError("the baked area is " + std::to_string(config_.width) + " by " +
                          std::to_string(config_.height) + " cells; raise cellSize");
  }

  // Walkable triangles and solid boxes first, obstacles last: where spans merge, the span added
  // last decides the area unless their tops meet, so blocking geometry must come after the ground.
  Heightfield Rasterize() {
    Heightfield solid(rcAllocHeightfield());
    Require(solid && rcCreateHeightfield(&context_, *solid, config_.width, config_.height, config_.bmin,
                                         config_.bmax, config_.cs, config_.ch),
            "allocating the heightfield");
    for (const auto& box : input_.solids()) FillSolidBox(*solid, box.unitCubeToWorld);
    RasterizeTriangles(*solid, false);
    RasterizeTriangles(*solid, true);
    return solid;
  }

  void RasterizeTriangles(rcHeightfield& solid, bool obstacles) {
    // The upward part of a unit normal at the steepest walkable slope: about 0.707 for 45 degrees,
    // so a face with 0.6 (about 53 degrees) is too steep.
    const float minUp = std::cos(settings_.agentSlope * math::kDeg2Rad);
    for (const auto& t : input_.triangles()) {
      if ((t.area == NavBuildInput::kObstacle) != obstacles) continue;
      unsigned char area = RecastAreaOf(t.area);
      // Walkable sources are two-sided: only the steepness of the face counts.
      Vector3 normal = math::Normalized(glm::cross(t.b - t.a, t.c - t.a));
      // A steep face is still rasterized, as blocked, so it remains solid instead of leaving a
      // gap.
      if (std::fabs(normal.y) < minUp) area = RC_NULL_AREA;
      const float* a = &t.a.x;
      const float* b = &t.b.x;
      const float* c = &t.c.x;
      Require(rcRasterizeTriangle(&context_, a, b, c, area, solid, config_.walkableClimb), "rasterizing");
    }
  }

  // Adds one blocked span per column from the box's bottom face to its top face.
  void FillSolidBox(rcHeightfield& solid, const glm::mat4& unitCubeToWorld) {
    if (std::fabs(glm::determinant(unitCubeToWorld)) < 1e-9f) return;  // flat: its faces are enough
    glm::mat4 worldToCube = glm::inverse(unitCubeToWorld);
    Bounds footprint;
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of the corner number choose the side on x, y and z: corner 5 is (0.5,
      // -0.5, 0.5).
      Vector3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
      footprint.Add(Vector3(unitCubeToWorld * glm::vec4(local, 1)));
    }
    // The column range is clamped to the grid. A box beyond the far edge leaves the first index
    // above the last, so the loops do nothing. One just before the near edge can still give column
    // 0, because the cast truncates toward zero; ColumnInsideCube then rejects it.
    int x0 = std::max(0, static_cast<int>((footprint.min.x - config_.bmin[0]) / config_.cs));
    int x1 = std::min(config_.width - 1, static_cast<int>((footprint.max.x - config_.bmin[0]) / config_.cs));
    int z0 = std::max(0, static_cast<int>((footprint.min.z - config_.bmin[2]) / config_.cs));
    int z1 = std::min(config_.height - 1, static_cast<int>((footprint.max.z - config_.bmin[2]) / config_.cs));
    // World up in cube space; the 0 in w leaves out the translation. As each column starts at
    // world height 0 and this direction is one world unit long, the distance along it is the world
    // height itself.
    Vector3 direction = Vector3(worldToCube * glm::vec4(0, 1, 0, 0));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        glm::vec4 column{config_.bmin[0] + (x + 0.5f) * config_.cs, 0,
                         config_.bmin[2] + (z + 0.5f) * config_.cs, 1};
        float low, high;
        if (!ColumnInsideCube(Vector3(worldToCube * column), direction, low, high)) continue;
        // Rounds outward so that the blocked cells cover the whole box: with the grid's bottom at
        // -2 and cells 0.25 high, a box from 0.1 to 1 lies between 8.4 and 12 and fills 8 to 12.
        int spanLow = static_cast<int>(std::floor((low - config_.bmin[1]) / config_.ch));
        int spanHigh = static_cast<int>(std::ceil((high - config_.bmin[1]) / config_.ch));
        spanLow = std::clamp(spanLow, 0, RC_SPAN_MAX_HEIGHT);
        spanHigh = std::clamp(spanHigh, spanLow + 1, RC_SPAN_MAX_HEIGHT);
        Require(rcAddSpan(&context_, solid, x, z, static_cast<unsigned short>(spanLow),
                          static_cast<unsigned short>(spanHigh), RC_NULL_AREA, config_.walkableClimb),
                "filling a solid box");
      }
  }

  // The world heights t where origin + t * direction (in cube space) lies inside the unit cube.
  static bool ColumnInsideCube(const Vector3& origin, const Vector3& direction, float& low, float& high) {
    low = std::numeric_limits<float>::lowest();
    high = std::numeric_limits<float>::max();
    // Each axis cuts the range down to the part between its two faces; what survives all three is
    // inside the cube. For an upright box from height 0 to 2, origin y is -0.5 and direction y is
    // 0.5, which gives a = 0 and b = 2.
    for (int axis = 0; axis < 3; ++axis) {
      // A column parallel to this pair of faces never crosses them: it is between them all the way
      // or nowhere, and dividing by the direction would blow up.
      if (std::fabs(direction[axis]) < 1e-6f) {
        if (std::fabs(origin[axis]) > 0.5f) return false;
        continue;
      }
      float a = (-0.5f - origin[axis]) / direction[axis];
      float b = (0.5f - origin[axis]) / direction[axis];
      // A negative direction swaps the entry and exit faces, hence the min and max of the pair.
      low = std::max(low, std::min(a, b));
      high = std::min(high, std::max(a, b));
    }
    return low <= high;
  }

  void Carve(rcCompactHeightfield& compact) {
    for (const auto& volume : input_.carved()) {
      std::vector<float> outline;
      // The outline's second coordinate is world z. Recast takes the heights from the two separate
      // arguments, so the y written here only fills the triple. The outline must be convex.
      for (const Vector2& p : volume.outline) outline.insert(outline.end(), {p.x, volume.minY, p.y});
      rcMarkConvexPolyArea(&context_, outline.data(), static_cast<int>(volume.outline.size()), volume.minY,
                           volume.maxY, RC_NULL_AREA, compact);
    }
  }

  // Rewrites the polygon areas in place and gives each polygon the flag that query filters test
  // against their include flags. Without a flag, no area mask would match the polygon.
  std::string Pack(rcPolyMesh& polygons, const rcPolyMeshDetail& detail) {
    std::vector<unsigned short> flags(polygons.npolys);
    for (int i = 0; i < polygons.npolys; ++i) {
      int area = polygons.areas[i] - 1;  // back from Recast ids to our areas
      polygons.areas[i] = static_cast<unsigned char>(area);
      flags[i] = NavAreas::FlagOf(area);
    }
    // dtCreateNavMeshData would also refuse this many vertices, but without saying why; here the
    // message names the remedy.
    Require(polygons.nverts < 0xffff, "packing: too many vertices for one tile (raise cellSize)");
    // These parameters only point into the polygon mesh, the detail mesh and the flags, so all
    // three must stay alive until the tile is created.
    dtNavMeshCreateParams params{};
    params.verts = polygons.verts;
    params.vertCount = polygons.nverts;
    params.polys = polygons.polys;
    params.polyAreas = polygons.areas;
    params.polyFlags = flags.data();
    params.polyCount = polygons.npolys;
    params.nvp = polygons.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // Detour wants the agent's sizes in world units, not the cell counts that Recast used.
    params.walkableHeight = settings_.agentHeight;
    params.walkableRadius = settings_.agentRadius;
    params.walkableClimb = settings_.agentClimb;
    rcVcopy(params.bmin, polygons.bmin);
    rcVcopy(params.bmax, polygons.bmax);
    params.cs = config_.cs;
    params.ch = config_.ch;
    // The tree lets box queries skip polygons that are far away; without it Detour tests each
    // polygon of the tile.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    Require(dtCreateNavMeshData(&params, &data, &size), "packing the Detour tile");
    // Detour allocated the bytes, so they are copied out and then released with its own dtFree.
    std::string tile(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    dtFree(data);
    return tile;
  }

  const NavBuildInput& input_;
  const NavBuildSettings& settings_;
  // False turns off Recast's logging and timers.
  rcContext context_{false};
  rcConfig config_{};
};

}  // namespace

namespace {

// Atomic because bakes on several threads share this one count, while the thread_local counter
// below sees only its own thread's.
std::atomic<long long>& TilesBaked() {
  static std::atomic<long long> count{0};
  return count;
}
thread_local long long bakedOnThisThread = 0;

}  // namespace

std::string NavMeshBuilder::BakeTile(const NavBuildInput& input, const NavBuildSettings& settings) {
  // Input without walkable triangles returns before the counters. Past this point a bake counts
  // even if it throws or ends without polygons.
  if (!input.HasWalkableTriangles()) return {};
  ++TilesBaked();
  ++bakedOnThisThread;
  return Bake(input, settings).Run();
}

long long NavMeshBuilder::tilesBaked() {
  return TilesBaked();
}

long long NavMeshBuilder::tilesBakedOnThisThread() {
  return bakedOnThisThread;
}

namespace {

// Detour trusts a tile's counts: a tile read back from a file must be exactly as long as they say.
// Every index inside the tile points within it: Detour trusts a tile's contents, so a file of the data
// folder (its checksum is no secret) is checked before Detour sees it.
bool IndicesFit(std::string_view tile, const dtMeshHeader& h) {
  // The bounds and the quantization factor are turned into integers by queries: finite, in order.
  for (float value : {h.bmin[0], h.bmin[1], h.bmin[2], h.bmax[0], h.bmax[1], h.bmax[2], h.bvQuantFactor,
                      h.walkableHeight, h.walkableRadius, h.walkableClimb})
    if (!std::isfinite(value) || std::fabs(value) > 1e7f) return false;
  // Queries walk the tile grid over their search box: a tile a sliver wide makes that walk endless.
  if (!(h.bvQuantFactor > 0) || h.bmax[0] - h.bmin[0] < 1.0f || h.bmax[2] - h.bmin[2] < 1.0f ||
      h.bmin[1] > h.bmax[1])
    return false;
  // Copies the bytes out because the view may start at an address not aligned for these types.
  auto read = [&](auto& value, size_t offset) { std::memcpy(&value, tile.data() + offset, sizeof value); };
  // Distances to a NaN vertex compare false, which leaves a nearest-point query without an edge.
  auto finite = [&](size_t offset, int count) {
    for (int i = 0; i < count; ++i) {
      float value = 0;
      read(value, offset + sizeof(float) * static_cast<size_t>(i));
      if (!std::isfinite(value) || std::fabs(value) > 1e7f) return false;
    }
    return true;
  };
  // `at` steps through the blocks in Detour's layout: header, vertices, polygons, links, detail
  // meshes, detail vertices, detail triangles, tree nodes, connections. Each block is padded to 4
  // bytes. The caller has already matched the counts with the tile's length, so these offsets lie
  // inside it.
  size_t at = dtAlign4(sizeof(dtMeshHeader));
  if (!finite(at, 3 * h.vertCount)) return false;
  at += dtAlign4(sizeof(float) * 3 * h.vertCount);
  std::vector<int> polyVerts(static_cast<size_t>(h.polyCount));
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly poly;
    read(poly, at + sizeof(dtPoly) * static_cast<size_t>(i));
    // The vertex count is checked before the loop below uses it to index the polygon's fixed-size
    // arrays.
    if (poly.vertCount > DT_VERTS_PER_POLYGON || !NavAreas::IsValid(poly.getArea())) return false;
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return false;
      // Neighbours are stored as index + 1, with 0 for none, and DT_EXT_LINK marks an edge on the
      // tile's border. With 10 polygons, 10 means polygon 9 and passes, while 11 is refused.
      const unsigned short neighbour = poly.neis[j];
      if (neighbour != 0 && !(neighbour & DT_EXT_LINK) && neighbour - 1 >= h.polyCount) return false;
    }
    // Connections must fill exactly the last places and have two ends: with 12 polygons and 2
    // connections, they are polygons 10 and 11.
    const bool connection = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (connection != (i >= h.polyCount - h.offMeshConCount) || (connection && poly.vertCount != 2))
      return false;
    polyVerts[static_cast<size_t>(i)] = poly.vertCount;
  }
  // The link block is only reserved room, which Detour fills when it adds the tile, so it is
  // stepped over.
  at += dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount);
  // Queries read the detail mesh of every ground polygon, and ground polygons come before connections.
  if (h.offMeshConCount > h.polyCount || h.detailMeshCount != h.polyCount - h.offMeshConCount ||
      h.offMeshBase != h.detailMeshCount)
    return false;
  const size_t detailVerts = at + dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount);
  if (!finite(detailVerts, 3 * h.detailVertCount)) return false;
  const size_t detailTris = detailVerts + dtAlign4(sizeof(float) * 3 * h.detailVertCount);
  for (int i = 0; i < h.detailMeshCount; ++i) {
    dtPolyDetail detail;
    read(detail, at + sizeof(dtPolyDetail) * static_cast<size_t>(i));
    // The sum is widened because a base near the top of the unsigned range would wrap round to a
    // small number and pass.
    if (static_cast<long long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<long long>(detail.triBase) + detail.triCount > h.detailTriCount)
      return false;
    // A nearest-point query walks the detail triangles' boundary edges and needs at least one.
    bool boundary = false;
    for (unsigned t = 0; t < detail.triCount; ++t) {
      // Three vertex indices, then a byte with two flag bits for each edge.
      unsigned char triangle[4];
      read(triangle, detailTris + 4 * (static_cast<size_t>(detail.triBase) + t));
      for (int k = 0; k < 3; ++k) {
        // Low indices name the polygon's own corners and higher ones its extra detail vertices:
        // with 5 corners and 2 extra, 0 to 6 are valid.
        if (triangle[k] >= polyVerts[static_cast<size_t>(i)] + detail.vertCount) return false;
        // Edge k has its flags at bit 2k: a flag byte of 4, shifted right by 2 for k = 1, gives 1,
        // a boundary edge.
        boundary = boundary || ((triangle[3] >> (k * 2)) & DT_DETAIL_EDGE_BOUNDARY) != 0;
      }
    }
    if (!boundary) return false;
  }
  at = detailTris + dtAlign4(4 * h.detailTriCount);
  for (int i = 0; i < h.bvNodeCount; ++i) {
    dtBVNode node;
    read(node, at + sizeof(dtBVNode) * static_cast<size_t>(i));
    // A leaf holds a polygon index; an inner node holds minus the number of nodes to skip when its
    // box is missed. Node 3 with -4 jumps to 7, which may equal the node count, as that ends the
    // walk.
    if (node.i >= 0 ? node.i >= h.polyCount : static_cast<long long>(i) - node.i > h.bvNodeCount)
      return false;
  }
  at += dtAlign4(sizeof(dtBVNode) * h.bvNodeCount);
  for (int i = 0; i < h.offMeshConCount; ++i) {
    dtOffMeshConnection connection;
    read(connection, at + sizeof(dtOffMeshConnection) * static_cast<size_t>(i));
    if (connection.poly >= h.polyCount) return false;
  }
  return true;
}

// Each check relies on the one before: the bytes must hold a header before it is read, and magic
// and version must match before its counts mean anything.
bool TileIsWhole(std::string_view tile) {
  if (tile.size() < sizeof(dtMeshHeader)) return false;
  dtMeshHeader h;
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
  // A negative count would turn into a huge unsigned number in the sizes below; the upper limit of
  // 16777216 also keeps products such as 3 * vertCount within an int.
  for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
    if (count < 0 || count > (1 << 24)) return false;
  const long long size = dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(sizeof(float) * 3 * h.vertCount) +
                         dtAlign4(sizeof(dtPoly) * h.polyCount) + dtAlign4(sizeof(dtLink) * h.maxLinkCount) +
                         dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount) +
                         dtAlign4(sizeof(float) * 3 * h.detailVertCount) + dtAlign4(4 * h.detailTriCount) +
                         dtAlign4(sizeof(dtBVNode) * h.bvNodeCount) +
                         dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  // The order matters: IndicesFit reads at offsets computed from the counts, so it may run only
  // once the length agrees with them.
  return size == static_cast<long long>(tile.size()) && IndicesFit(tile, h);
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::FromTile(std::string_view tile) {
  if (tile.size() > static_cast<size_t>(std::numeric_limits<int>::max()) || !TileIsWhole(tile))
    throw NavBuildError("not a whole Detour tile");
  // Detour works on these bytes in place and later frees them itself, so they need their own block
  // from dtAlloc, not the caller's view.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
  dtNavMesh* mesh = dtAllocNavMesh();
  // Either allocation may have succeeded alone; both free functions accept null.
  if (!data || !mesh) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    throw NavBuildError("navigation: out of memory loading the Detour tile");
  }
  std::memcpy(data, tile.data(), tile.size());
  // DT_TILE_FREE_DATA hands the bytes to the mesh only when init succeeds, so the failure branch
  // still has to free both.
  if (dtStatusFailed(mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    throw NavBuildError("navigation bake failed while loading the Detour tile");
  }
  return std::make_unique<NavMesh>(mesh);
}

// Goes through the packed bytes even when nothing is stored, so a fresh bake passes the same
// checks as a loaded tile.
std::unique_ptr<NavMesh> NavMeshBuilder::Build(const NavBuildInput& input, const NavBuildSettings& settings) {
  std::string tile = BakeTile(input, settings);
  return tile.empty() ? nullptr : FromTile(tile);
}

}  // namespace engine
