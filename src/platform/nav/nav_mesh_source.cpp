/*
 * Turns one scene component into world-space geometry for the navigation bake, and counts how
 * often such components switch on or off. AppendTo picks the conversion by shape: a box goes in as
 * a matrix, a plane becomes two triangles, and a mesh is checked first and then moved vertex by
 * vertex. The counter is shared by the sources of all scenes; the enable and disable hooks raise
 * it, and a watcher compares it with a value read earlier.
 */
#include "platform/nav/nav_mesh_source.h"

#include <atomic>

#include "platform/log/log.h"
#include "platform/nav/nav_areas.h"
#include "platform/nav/nav_build_input.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {
namespace {

// Relaxed order is enough: the number is only compared, and no other data is published through it.
std::atomic<std::uint64_t> activityChanges{0};

}  // namespace

std::uint64_t NavMeshSource::activityVersion() {
  return activityChanges.load(std::memory_order_relaxed);
}

void NavMeshSource::OnEnable() {
  activityChanges.fetch_add(1, std::memory_order_relaxed);
}

void NavMeshSource::OnDisable() {
  activityChanges.fetch_add(1, std::memory_order_relaxed);
}

// Scaling applies first, then the shift, so `center` is not stretched by `size`: with size.x 2 and
// center.x 3, the unit corner at 0.5 goes to 1, then to 4 in local space.
glm::mat4 NavMeshSource::UnitShapeToWorld(const Transform& transform, const Vector3& center,
                                          const Vector3& size) {
  return transform.localToWorldMatrix() * glm::translate(glm::mat4(1), center) *
         glm::scale(glm::mat4(1), size);
}

bool NavMeshSource::MeshIsValid() const {
  std::string problem;
  if (triangles.size() % 3 != 0)
    problem = "triangles: the count " + std::to_string(triangles.size()) + " is not a multiple of 3";
  // Stops at the first problem, so one message is logged; an empty index list passes.
  for (size_t i = 0; i < triangles.size() && problem.empty(); ++i)
    if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size()))
      problem = "triangles[" + std::to_string(i) + "]: index " + std::to_string(triangles[i]) +
                " is outside the " + std::to_string(vertices.size()) + " vertices";
  if (problem.empty()) return true;
  Log::Error("NavMeshSource " + gameObject().path() + ": " + problem + "; left out of the navigation bake");
  return false;
}

void NavMeshSource::AppendTo(NavBuildInput& input, float stepHeight) const {
  // For an obstacle the authored `area` has no effect.
  const int sourceArea = role == Role::Obstacle ? NavBuildInput::kObstacle : area;
  switch (shape) {
    case Shape::Box:
      input.AddBox(UnitShapeToWorld(transform(), center, size), sourceArea, stepHeight);
      break;
    case Shape::Plane: {
      // Corners of the unit square in x and z, index bits: x (1), z (2).
      glm::mat4 toWorld = UnitShapeToWorld(transform(), center, {size.x, 0, size.z});
      std::vector<Vector3> corners;
      for (int i = 0; i < 4; ++i)
        corners.push_back(Vector3(toWorld * glm::vec4(i & 1 ? 0.5f : -0.5f, 0, i & 2 ? 0.5f : -0.5f, 1)));
      // Wound so that both normals point along local +y: corner 0 to 2 runs along z, 0 to 3 along
      // x and z, and z cross x is y.
      input.AddTriangles(corners, {0, 2, 3, 0, 3, 1}, sourceArea, stepHeight);
      break;
    }
    case Shape::Mesh: {
      if (!MeshIsValid()) return;
      glm::mat4 toWorld = transform().localToWorldMatrix();
      std::vector<Vector3> world;
      for (const Vector3& v : vertices) world.push_back(Vector3(toWorld * glm::vec4(v, 1)));
      input.AddTriangles(world, triangles, sourceArea, stepHeight);
      break;
    }
  }
}

VILLAGE_COMPONENT(NavMeshSource, fields) {
  fields
      .Field("shape", &NavMeshSource::shape,
             fieldchecks::EnumBetween(NavMeshSource::Shape::Box, NavMeshSource::Shape::Mesh))
      .Field("role", &NavMeshSource::role,
             fieldchecks::EnumBetween(NavMeshSource::Role::Walkable, NavMeshSource::Role::Obstacle))
      .Field("area", &NavMeshSource::area, fieldchecks::IntBetween(0, NavAreas::kCount - 1))
      .Field("center", &NavMeshSource::center)
      .Field("size", &NavMeshSource::size, fieldchecks::NonNegativeSize())
      .Field("vertices", &NavMeshSource::vertices)
      .Field("triangles", &NavMeshSource::triangles);
}

}  // namespace engine
