/*
 * Collects bake geometry in three lists: triangles, solid boxes and carved volumes. Boxes and
 * prisms are broken into triangles and pass through AddTriangles, which for an obstacle also
 * records the volume to carve. That volume is the convex hull of the points seen from above, with
 * a height range.
 */
#include "platform/nav/nav_build_input.h"

#include <algorithm>
#include <iterator>

namespace engine {
namespace {

// Positive when o, a, b turn left, zero when they lie on one line: (0,0), (1,0), (0,1) gives 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Andrew's monotone chain; returns the hull counter-clockwise without repeating the first point.
std::vector<Vector2> ConvexHull(std::vector<Vector2> points) {
  std::sort(points.begin(), points.end(),
            [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Sorting has put equal points side by side, which unique needs.
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) return points;
  // Room for both chains before the repeated end point is cut off.
  std::vector<Vector2> hull(2 * points.size());
  size_t k = 0;
  for (const Vector2& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // Walks back for the upper chain; the bound `lower` stops it from popping points of the finished
  // lower chain. Popping on zero as well drops points in the middle of an edge, and points all on
  // one line end as two, which the callers turn away.
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The last point pushed is the first one again.
  hull.resize(k - 1);
  return hull;
}

// Corners of the unit cube, index bits: x (1), y (2), z (4), and its twelve triangles.
constexpr int kBoxTriangles[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};

}  // namespace

void NavBuildInput::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                 int area, float stepHeight) {
  // The indices must lie within the vertices; leftovers after the last whole triangle are ignored.
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    AddTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], area);
  // The hull is taken over all the vertices, including ones no triangle uses.
  if (area == kObstacle) AddCarvedVolume(vertices, stepHeight);
}

void NavBuildInput::AddBox(const glm::mat4& unitCubeToWorld, int area, float stepHeight) {
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i) {
    // Index 5 has bits 1 and 4 set, giving x = 0.5, y = -0.5, z = 0.5; kBoxTriangles relies on
    // this numbering.
    glm::vec4 local{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f, 1};
    corners.push_back(Vector3(unitCubeToWorld * local));
  }
  // Obstacle boxes get a carved volume from AddTriangles instead.
  if (area != kObstacle) AddSolidBox(unitCubeToWorld);
  AddTriangles(corners, std::vector<int>(std::begin(kBoxTriangles), std::end(kBoxTriangles)), area,
               stepHeight);
}

void NavBuildInput::AddObstaclePrism(const std::vector<Vector2>& footprint, float minY, float maxY,
                                     float stepHeight) {
  std::vector<Vector2> outline = ConvexHull(footprint);
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;
  // Vertex 2i is corner i at the bottom, 2i + 1 the same corner at the top.
  std::vector<Vector3> corners;
  for (const Vector2& p : outline) corners.insert(corners.end(), {{p.x, minY, p.y}, {p.x, maxY, p.y}});
  std::vector<int> indices;
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    indices.insert(indices.end(), {2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1});
  }
  // Fans from vertex 0 at the bottom and vertex 1 at the top, in opposite winding so that the caps
  // face opposite ways. A hull of 16 corners gives 14 triangles per cap.
  for (int i = 1; i + 1 < n; ++i)
    indices.insert(indices.end(), {0, 2 * (i + 1), 2 * i, 1, 2 * i + 1, 2 * (i + 1) + 1});
  AddTriangles(corners, indices, kObstacle, stepHeight);
}

void NavBuildInput::AddCarvedVolume(const std::vector<Vector3>& points, float extendDown) {
  if (points.empty()) return;
  std::vector<Vector2> flat;
  float minY = points.front().y, maxY = points.front().y;
  for (const Vector3& p : points) {
    flat.push_back({p.x, p.z});
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  std::vector<Vector2> outline = ConvexHull(std::move(flat));
  // Points that are all in one vertical plane have no footprint, so nothing is carved.
  if (outline.size() < 3) return;
  // Only the bottom is extended: points from 1 to 3 with extendDown 0.4 carve from 0.6 to 3.
  carved_.push_back({std::move(outline), minY - extendDown, maxY});
}

// False for an empty input as well as for one that holds only obstacles.
bool NavBuildInput::HasWalkableTriangles() const {
  return std::any_of(triangles_.begin(), triangles_.end(),
                     [](const Triangle& t) { return t.area != kObstacle; });
}

}  // namespace engine
