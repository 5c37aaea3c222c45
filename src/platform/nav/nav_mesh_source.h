#pragma once
// Marks an object's geometry for the navigation bake: walkable ground of an area, or an obstacle
// that carves the ground away. The shape is given in the object's local space.
//   Box:   a box of `size` around `center` (walkable: its top faces; nothing inside it is walkable).
//   Plane: a rectangle of size.x by size.z around `center`, facing the object's up axis.
//   Mesh:  `vertices` and `triangles` (three indices each).
// An obstacle removes walkable ground inside its convex outline, from a step below its lowest point
// to its top, so ground under a tall obstacle's roof is not left walkable.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"

namespace engine {

class NavBuildInput;

class NavMeshSource : public Component {
 public:
  enum class Shape { Box = 0, Plane = 1, Mesh = 2 };
  enum class Role { Walkable = 0, Obstacle = 1 };

  Shape shape = Shape::Box;
  Role role = Role::Walkable;
  int area = 0;  // navigation area of walkable ground, 0..15
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  std::vector<Vector3> vertices;
  std::vector<int> triangles;

  // Adds this source in world space. `stepHeight` is how far below an obstacle the carving starts.
  // A broken mesh is logged with the object's path and left out.
  void AppendTo(NavBuildInput& input, float stepHeight) const;

  // Changes whenever a source starts or stops taking part (enabled on an active object, or not) in any
  // scene: a gathering of the sources stays current while it and their transforms stay the same.
  static std::uint64_t activityVersion();
  void OnEnable() override;
  void OnDisable() override;

  // The matrix that makes the unit cube (or square) a shape of `size` around `center` on `transform`.
  static glm::mat4 UnitShapeToWorld(const Transform& transform, const Vector3& center, const Vector3& size);

 private:
  bool MeshIsValid() const;
};

}  // namespace engine
