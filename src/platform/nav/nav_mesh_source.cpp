#include "platform/nav/nav_mesh_source.h"

#include "platform/log/log.h"
#include "platform/nav/nav_areas.h"
#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {
namespace {

// Corners of the unit cube, index bits: x (1), y (2), z (4); its twelve triangles.
constexpr int kBoxTriangles[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                   2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
// Corners of the unit square in x and z, index bits: x (1), z (2).
constexpr int kPlaneTriangles[6] = {0, 2, 3, 0, 3, 1};

glm::mat4 UnitShapeToWorld(const Transform& transform, const Vector3& center, const Vector3& size) {
  return transform.localToWorldMatrix() * glm::translate(glm::mat4(1), center) *
         glm::scale(glm::mat4(1), size);
}

}  // namespace

std::vector<Vector3> NavMeshSource::WorldCorners() const {
  glm::mat4 toWorld =
      UnitShapeToWorld(transform(), center, shape == Shape::Plane ? Vector3(size.x, 0, size.z) : size);
  std::vector<Vector3> corners;
  int count = shape == Shape::Plane ? 4 : 8;
  for (int i = 0; i < count; ++i) {
    Vector3 local = shape == Shape::Plane
                        ? Vector3{i & 1 ? 0.5f : -0.5f, 0, i & 2 ? 0.5f : -0.5f}
                        : Vector3{i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f};
    corners.push_back(Vector3(toWorld * glm::vec4(local, 1)));
  }
  return corners;
}

bool NavMeshSource::MeshIsValid() const {
  std::string problem;
  if (triangles.size() % 3 != 0)
    problem = "triangles: the count " + std::to_string(triangles.size()) + " is not a multiple of 3";
  for (size_t i = 0; i < triangles.size() && problem.empty(); ++i)
    if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size()))
      problem = "triangles[" + std::to_string(i) + "]: index " + std::to_string(triangles[i]) +
                " is outside the " + std::to_string(vertices.size()) + " vertices";
  if (problem.empty()) return true;
  Log::Error("NavMeshSource " + gameObject().path() + ": " + problem + "; left out of the navigation bake");
  return false;
}

void NavMeshSource::AppendTo(NavBuildInput& input, float stepHeight) const {
  switch (shape) {
    case Shape::Box:
      AppendBox(input, stepHeight);
      break;
    case Shape::Plane:
      AppendTriangles(input, WorldCorners(),
                      std::vector<int>(std::begin(kPlaneTriangles), std::end(kPlaneTriangles)), stepHeight);
      break;
    case Shape::Mesh: {
      if (!MeshIsValid()) return;
      glm::mat4 toWorld = transform().localToWorldMatrix();
      std::vector<Vector3> world;
      for (const Vector3& v : vertices) world.push_back(Vector3(toWorld * glm::vec4(v, 1)));
      AppendTriangles(input, world, triangles, stepHeight);
      break;
    }
  }
}

void NavMeshSource::AppendBox(NavBuildInput& input, float stepHeight) const {
  if (role == Role::Walkable) input.AddSolidBox(UnitShapeToWorld(transform(), center, size));
  AppendTriangles(input, WorldCorners(), std::vector<int>(std::begin(kBoxTriangles), std::end(kBoxTriangles)),
                  stepHeight);
}

void NavMeshSource::AppendTriangles(NavBuildInput& input, const std::vector<Vector3>& world,
                                    const std::vector<int>& indices, float stepHeight) const {
  int triangleArea = role == Role::Obstacle ? NavBuildInput::kObstacle : area;
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    input.AddTriangle(world[indices[i]], world[indices[i + 1]], world[indices[i + 2]], triangleArea);
  if (role == Role::Obstacle) input.AddCarvedVolume(world, stepHeight);
}

VILLAGE_COMPONENT(NavMeshSource, fields) {
  fields
      .Field("shape", &NavMeshSource::shape,
             navfields::EnumBetween(NavMeshSource::Shape::Box, NavMeshSource::Shape::Mesh))
      .Field("role", &NavMeshSource::role,
             navfields::EnumBetween(NavMeshSource::Role::Walkable, NavMeshSource::Role::Obstacle))
      .Field("area", &NavMeshSource::area, navfields::IntBetween(0, NavAreas::kCount - 1))
      .Field("center", &NavMeshSource::center)
      .Field("size", &NavMeshSource::size, navfields::NonNegativeSize())
      .Field("vertices", &NavMeshSource::vertices)
      .Field("triangles", &NavMeshSource::triangles);
}

}  // namespace engine
