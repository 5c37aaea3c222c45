#pragma once
// A lit 3D shape: one of the primitive meshes ("box", "sphere", "cylinder", "cone", "plane", "quad",
// "capsule") or a composed model by name ("house", "tree", ...), sized by the object's transform.
// Box and sphere are one unit across, cylinder and capsule two units tall, cone one unit tall, plane
// 10 × 10 on y = 0 facing up, quad 1 × 1 facing -Z; models stand on y = 0, about one unit across.
#include <string>

#include "platform/render/renderer.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Cylinder, Cone, Plane, Quad, Capsule, Model };

class MeshRenderer : public Renderer {
 public:
  std::string mesh = "box";

  PrimitiveMesh primitive() const { return PrimitiveFromName(mesh); }
  // Model for any name that is not a primitive's.
  static PrimitiveMesh PrimitiveFromName(const std::string& name);
};

}  // namespace engine
