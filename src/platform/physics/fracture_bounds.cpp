/*
 * Describes a body as coloured world-space boxes and cuts their common bounds into a grid.
 * VisibleParts supplies the boxes and always returns at least one; BoundsOf joins them, Cells
 * divides the result, and ColorAt finds the colour for a point such as a cell's centre. Nothing
 * here changes the body or keeps state.
 */
#include "platform/physics/fracture_bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

namespace engine::fracture {

namespace {

constexpr float kMinThickness = 0.1f;
// A long thin body meets this cap before its count: 216 cells asked of a 100 × 0.1 × 0.1 box give
// 12 × 1 × 1.
constexpr int kMaxCellsPerAxis = 12;
const Color kUnpaintedGrey{0.75f, 0.75f, 0.75f, 1};

// The local box of a primitive mesh: one unit across, a plane 10 × 10 and a quad 1 × 1, both flat.
Bounds LocalMeshBox(PrimitiveMesh mesh) {
  switch (mesh) {
    case PrimitiveMesh::Plane:
      return {{-5, 0, -5}, {5, 0, 5}};
    case PrimitiveMesh::Quad:
      return {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}};
    default:
      return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
  }
}

// All eight corners are transformed because a rotation can make any of them the outermost. The
// result is axis-aligned, so it can be larger than a turned mesh.
Bounds WorldBox(const Transform& transform, const Bounds& local) {
  glm::mat4 toWorld = transform.localToWorldMatrix();
  Bounds world;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the number picks min or max on one axis: corner 5 takes max x, min y, max z.
    Vector3 p(corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
              corner & 4 ? local.max.z : local.min.z);
    Vector3 w = Vector3(toWorld * glm::vec4(p, 1));
    if (corner == 0)
      world = {w, w};
    else
      world.Encapsulate(w);
  }
  return world;
}

float DistanceTo(const Bounds& bounds, const Vector3& point) {
  return glm::length(point - glm::clamp(point, bounds.min, bounds.max));
}

}  // namespace

std::vector<Part> VisibleParts(const GameObject& body) {
  std::vector<Part> parts;
  for (MeshRenderer* renderer : body.GetComponentsInChildren<MeshRenderer>())
    if (renderer->enabled())
      parts.push_back(
          {WorldBox(renderer->transform(), LocalMeshBox(renderer->primitive())), renderer->material.color});
  if (!parts.empty()) return parts;
  for (Collider* collider : body.GetComponentsInChildren<Collider>())
    if (collider->enabled()) parts.push_back({collider->bounds(), kUnpaintedGrey});
  if (!parts.empty()) return parts;
  parts.push_back({WorldBox(body.transform(), LocalMeshBox(PrimitiveMesh::Box)), kUnpaintedGrey});
  return parts;
}

Bounds BoundsOf(const std::vector<Part>& parts) {
  // Starting from the first part rather than a default box keeps the default out of the union.
  Bounds all = parts.empty() ? Bounds{} : parts.front().bounds;
  for (const Part& part : parts) all.Encapsulate(part.bounds);
  return all;
}

Color ColorAt(const std::vector<Part>& parts, const Vector3& point) {
  const Part* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (const Part& part : parts) {
    if (part.bounds.Contains(point)) return part.color;
    float distance = DistanceTo(part.bounds, point);
    // The strict comparison keeps the earlier part when two are equally near.
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = &part;
    }
  }
  return nearest ? nearest->color : kUnpaintedGrey;
}

std::vector<Bounds> Cells(const Bounds& bounds, int count) {
  count = std::max(1, count);
  // The minimum also keeps the volume below from being zero, which the division needs.
  Vector3 size = glm::max(bounds.size(), Vector3(kMinThickness));
  Vector3 center = bounds.center();
  // Cells close to cubes: the count per axis follows the side's length.
  float perUnit = std::cbrt(static_cast<float>(count) / (size.x * size.y * size.z));
  int n[3];
  for (int axis = 0; axis < 3; ++axis)
    n[axis] = std::clamp(static_cast<int>(std::lround(size[axis] * perUnit)), 1, kMaxCellsPerAxis);
  // Rounding may overshoot; shave the axis with the most cells until the count fits.
  while (n[0] * n[1] * n[2] > count) {
    // A 10 × 10 plane with a count of 24 starts at 12 × 1 × 12 and is shaved to 4 × 1 × 5. The
    // result can fall short of the count but not exceed it.
    int* largest = std::max_element(n, n + 3);
    if (*largest == 1) break;
    --*largest;
  }
  // Dividing by the final counts lets the cells fill the whole box even when there are fewer than
  // asked for.
  Vector3 cell = size / Vector3(n[0], n[1], n[2]);
  Vector3 origin = center - size * 0.5f;
  std::vector<Bounds> cells;
  cells.reserve(n[0] * n[1] * n[2]);
  for (int y = 0; y < n[1]; ++y)
    for (int z = 0; z < n[2]; ++z)
      for (int x = 0; x < n[0]; ++x) {
        Vector3 min = origin + cell * Vector3(x, y, z);
        cells.push_back({min, min + cell});
      }
  return cells;
}

}  // namespace engine::fracture
