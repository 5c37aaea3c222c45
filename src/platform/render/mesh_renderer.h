#pragma once
// A lit 3D shape: one of the primitive meshes ("box", "sphere", "cylinder", "cone", "plane", "quad",
// "capsule") or a composed model by name ("house", "tree", ...), sized by the object's transform.
// Primitives are one unit across (a plane is 10 × 10 like a ground tile, a quad 1 × 1 facing -Z).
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
