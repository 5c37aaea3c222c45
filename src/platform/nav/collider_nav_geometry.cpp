/*
 * Turns colliders into triangles, boxes and prisms in a NavBuildInput. The two Append functions
 * pick a route by the collider's dynamic type: boxes go in as a matrix, meshes as checked
 * world-space triangles, and spheres and capsules through RoundShape as an upright prism. Ground
 * takes only boxes and meshes, and a type that neither function knows adds nothing.
 */
#include "platform/nav/collider_nav_geometry.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/nav/nav_areas.h"
#include "platform/nav/nav_build_input.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace engine::navgeometry {
namespace {

glm::mat4 BoxToWorld(const BoxCollider& box) {
  return NavMeshSource::UnitShapeToWorld(box.transform(), box.center, box.size);
}

// The mesh in use in world space, placed as the physics world places it. False (logged) when an
// index points past the vertices: such a mesh collides with nothing, so it is left out.
bool WorldMesh(const MeshCollider& mesh, std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  mesh.MeshData(vertices, triangles);
  // Drops an unfinished last triangle: 7 indices become 6.
  triangles.resize(triangles.size() - triangles.size() % 3);
  // All indices are checked before anything is added, because AddTriangles looks vertices up
  // without a bounds check.
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size()) {
      Log::Error("MeshCollider on \"" + mesh.gameObject().path() + "\": triangles[" + std::to_string(i) +
                 "] = " + std::to_string(triangles[i]) + " is not one of the " +
                 std::to_string(vertices.size()) + " vertices; left out of the navigation bake");
      return false;
    }
  physics::WorldPose pose = mesh.ShapePose();
  // Scale comes first, in the mesh's own axes, then rotation, then position; another order would
  // skew or misplace a mesh that is both scaled and rotated.
  for (Vector3& v : vertices) v = pose.position + pose.rotation * (v * pose.scale);
  // A mesh with no whole triangle also gives false, but without a log line.
  return !triangles.empty();
}

void AppendMesh(const MeshCollider& mesh, int area, NavBuildInput& input, float stepHeight) {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  if (WorldMesh(mesh, vertices, triangles)) input.AddTriangles(vertices, triangles, area, stepHeight);
}

// A sphere or capsule in world space: every point within `radius` of the segment from `a` to `b`.
struct RoundShape {
  Vector3 a, b;
  float radius;
};

RoundShape RoundOf(const SphereCollider& sphere) {
  physics::WorldPose pose = sphere.ShapePose();
  // Both ends coincide, so the core is a single point and AppendRound needs no case for spheres.
  return {pose.position, pose.position, sphere.Dims(pose.scale)[0]};
}

RoundShape RoundOf(const CapsuleCollider& capsule) {
  physics::WorldPose pose = capsule.ShapePose();
  Collider::ShapeDims dims = capsule.Dims(pose.scale);  // radius, height, axis
  Vector3 halfCore(0);
  // Half the height less one cap: height 2 and radius 0.5 give 0.5, so the core ends lie 0.5
  // either side of the centre and the caps reach 1.
  halfCore[static_cast<int>(dims[2])] = dims[1] / 2 - dims[0];
  Vector3 offset = pose.rotation * halfCore;
  return {pose.position - offset, pose.position + offset, dims[0]};
}

// Circles around both ends of the core, their sides pushed out so the polygon holds the circle.
void AppendRound(const RoundShape& shape, NavBuildInput& input, float stepHeight) {
  // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
  if (!(shape.radius > 0)) return;
  // The middle of a polygon side is nearer the centre than its corners by the factor cos(pi / 16).
  // Radius 1 therefore puts the corners at about 1.02, and the sides just touch the circle.
  const float reach = shape.radius / std::cos(math::kPi / kRoundSides);
  std::vector<Vector2> footprint;
  for (const Vector3& end : {shape.a, shape.b})
    for (int i = 0; i < kRoundSides; ++i) {
      float angle = 2 * math::kPi * static_cast<float>(i) / kRoundSides;
      // The footprint is seen from above, so world z goes into the vector's y.
      footprint.push_back({end.x + reach * std::cos(angle), end.z + reach * std::sin(angle)});
    }
  // The two rings go in as loose points; AddObstaclePrism takes their convex hull, which also
  // covers the stretch between the ends of a tilted capsule.
  input.AddObstaclePrism(footprint, std::min(shape.a.y, shape.b.y) - shape.radius,
                         std::max(shape.a.y, shape.b.y) + shape.radius, stepHeight);
}

}  // namespace

bool IsStaticSolid(const Collider& collider) {
  return !collider.isTrigger && !collider.movesAsBody();
}

// Must name the same types as AppendGround, which silently adds nothing for others.
bool CanBeGround(const Collider& collider) {
  return dynamic_cast<const MeshCollider*>(&collider) || dynamic_cast<const BoxCollider*>(&collider);
}

void AppendGround(const Collider& collider, NavBuildInput& input, float stepHeight) {
  if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider))
    AppendMesh(*mesh, NavAreas::kWalkable, input, stepHeight);
  else if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
    input.AddBox(BoxToWorld(*box), NavAreas::kWalkable, stepHeight);
}

void AppendObstacle(const Collider& collider, NavBuildInput& input, float stepHeight) {
  if (auto* box = dynamic_cast<const BoxCollider*>(&collider))
    input.AddBox(BoxToWorld(*box), NavBuildInput::kObstacle, stepHeight);
  else if (auto* mesh = dynamic_cast<const MeshCollider*>(&collider))
    AppendMesh(*mesh, NavBuildInput::kObstacle, input, stepHeight);
  else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
    AppendRound(RoundOf(*sphere), input, stepHeight);
  else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider))
    AppendRound(RoundOf(*capsule), input, stepHeight);
}

}  // namespace engine::navgeometry
