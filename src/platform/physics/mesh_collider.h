#pragma once
// A static triangle mesh: authored `vertices` (local space, before the object's scale) and
// `triangles` (three vertex indices each), or, when no vertices are given, a built-in `mesh` by name:
// "plane" (10 × 10 at y = 0, facing up), "quad" (1 × 1 in the XY plane, facing -Z) or "box" (a unit
// cube). Meshes are hollow: a ray or a sweep that starts inside one still hits its faces.
//
// A mesh without triangles collides with nothing; so does one whose indices point past its
// vertices, which is logged as an error naming the object. Call Rebuild() after changing the mesh of an
// enabled collider in code.
#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace engine {

namespace physics {
struct TriangleMesh;
}

class MeshCollider : public Collider {
 public:
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  std::string mesh;

  MeshCollider();
  ~MeshCollider() override;

  void Rebuild();
  // The vertices and triangles in use (authored, or those of the built-in mesh).
  void MeshData(std::vector<Vector3>& outVertices, std::vector<int>& outTriangles) const;

  ShapeDims Dims(const Vector3& scale) const override;
  std::shared_ptr<btCollisionShape> BuildShape(const ShapeDims& dims) const override;

 private:
  std::shared_ptr<physics::TriangleMesh> BuildMesh() const;
  mutable std::shared_ptr<physics::TriangleMesh> mesh_;
  int version_ = 0;
};

}  // namespace engine
