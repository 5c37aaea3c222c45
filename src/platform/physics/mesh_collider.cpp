/*
 * Turns authored or built-in triangles into Bullet shapes in two layers: an unscaled triangle mesh
 * with its search tree, built on first need and cached, and a thin scaled shape, made on every
 * BuildShape call, that shares it. An empty or unusable mesh yields an empty shape, not a null
 * pointer. Rebuild drops the cache and raises a version number that Dims reports beside the scale,
 * so the dims change even when the scale does not.
 */
#include "platform/physics/mesh_collider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/log/log.h"
#include "platform/physics/physics_field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(MeshCollider, fields) {
  fields.Field("center", &MeshCollider::center)
      .Field("vertices", &MeshCollider::vertices)
      .Field("triangles", &MeshCollider::triangles, physics::checks::TriangleIndices())
      .Field("mesh", &MeshCollider::mesh,
             [](const std::string& name) {
               if (!name.empty() && name != "plane" && name != "quad" && name != "box")
                 throw FieldError("must be \"plane\", \"quad\" or \"box\" (got \"" + name + "\")");
             })
      .Field("isTrigger", &MeshCollider::isTrigger)
      .Field("moving", &MeshCollider::moving);
}

namespace physics {

// Bullet keeps pointers into the arrays, so they live together with the shape.
struct TriangleMesh {
  std::vector<btScalar> positions;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> shape;  // null when the mesh is unusable
};

// A scaled view of the mesh that keeps the mesh alive.
struct ScaledMesh {
  std::shared_ptr<TriangleMesh> mesh;
  // Declared after `mesh` so that it is destroyed first, while the mesh it points to still exists.
  std::unique_ptr<btCollisionShape> shape;
};

}  // namespace physics

namespace {

void BuiltInMesh(const std::string& name, std::vector<Vector3>& v, std::vector<int>& t) {
  // The winding sets the facing: 0, 2, 1 runs counter-clockwise seen from above, so the cross
  // product of its edges points to +Y. A name that matches no branch leaves both outputs as they
  // were.
  if (name == "plane") {
    v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    t = {0, 2, 1, 0, 3, 2};
  } else if (name == "quad") {
    v = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    t = {0, 2, 1, 0, 3, 2};
  } else if (name == "box") {
    v.clear();
    // The bits of i choose the side on x, y and z: corner 5 (binary 101) is (0.5, -0.5, 0.5). The
    // index list below relies on this numbering.
    for (int i = 0; i < 8; ++i)
      v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
         2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  }
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::Rebuild() {
  // Shapes handed out earlier share ownership of the old mesh, so it lives on until the last of
  // them is gone.
  mesh_.reset();
  ++version_;
}

void MeshCollider::MeshData(std::vector<Vector3>& outVertices, std::vector<int>& outTriangles) const {
  if (!vertices.empty()) {
    outVertices = vertices;
    outTriangles = triangles;
  } else {
    BuiltInMesh(mesh, outVertices, outTriangles);
  }
}

std::shared_ptr<physics::TriangleMesh> MeshCollider::BuildMesh() const {
  auto built = std::make_shared<physics::TriangleMesh>();
  std::vector<Vector3> points;
  MeshData(points, built->indices);
  std::string place = "MeshCollider on \"" + gameObject().path() + "\"";
  if (built->indices.size() < 3) return built;  // nothing to collide with (yet)
  // Drops an incomplete last triangle: 7 indices become 6.
  size_t usable = built->indices.size() - built->indices.size() % 3;
  built->indices.resize(usable);
  for (size_t i = 0; i < usable; ++i) {
    int index = built->indices[i];
    if (index < 0 || static_cast<size_t>(index) >= points.size()) {
      Log::Error(place + ": triangles[" + std::to_string(i) + "] = " + std::to_string(index) +
                 " is not one of the " + std::to_string(points.size()) +
                 " vertices; it collides with nothing");
      return built;
    }
  }
  for (const Vector3& p : points) built->positions.insert(built->positions.end(), {p.x, p.y, p.z});
  built->arrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(usable / 3), built->indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(points.size()), built->positions.data(), static_cast<int>(3 * sizeof(btScalar)));
  // The constructor reads the arrays to build its tree, so they must be filled by now and must not
  // be resized afterwards.
  built->shape = std::make_unique<btBvhTriangleMeshShape>(built->arrays.get(), true);
  return built;
}

Collider::ShapeDims MeshCollider::Dims(const Vector3& scale) const {
  return {scale.x, scale.y, scale.z, static_cast<float>(version_)};
}

std::shared_ptr<btCollisionShape> MeshCollider::BuildShape(const ShapeDims& dims) const {
  if (!mesh_) mesh_ = BuildMesh();
  auto scaled = std::make_shared<physics::ScaledMesh>();
  scaled->mesh = mesh_;
  if (mesh_->shape)
    scaled->shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh_->shape.get(),
                                                                   btVector3(dims[0], dims[1], dims[2]));
  else
    scaled->shape = std::make_unique<btCompoundShape>();
  btCollisionShape* shape = scaled->shape.get();
  // The returned pointer addresses the inner shape but owns the whole ScaledMesh, so holding the
  // shape also keeps the triangle arrays alive.
  return std::shared_ptr<btCollisionShape>(scaled, shape);
}

}  // namespace engine
