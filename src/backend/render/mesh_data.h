#pragma once
// Triangle meshes of the primitive shapes, made in code, and the composed models built from them.
// Sizes follow the usual engine primitives: box and sphere one unit across, cylinder and capsule two
// units tall and one across, cone and pyramid one unit tall on a one-unit base, plane 10 × 10 lying
// on y = 0 facing up, quad 1 × 1 in the XY plane facing -Z.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace backend {

struct MeshVertex {
  engine::Vector3 position;
  engine::Vector3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // counter-clockwise seen from outside (right-handed)
  engine::Vector3 boundsMin{0}, boundsMax{0};
};

enum class MeshShape { Box, Sphere, Cylinder, Cone, Plane, Quad, Capsule, Pyramid, Count };

MeshData BuildMesh(MeshShape shape);
MeshShape ShapeOf(engine::PrimitiveMesh primitive);

// One piece of a composed model: a shape placed in the model's space, coloured by the renderer's
// colour times `color` when tinted, else by `color` alone.
struct ModelPart {
  MeshShape shape;
  engine::Vector3 position;
  engine::Vector3 euler;
  engine::Vector3 scale;
  engine::Color color;
  bool tinted;
};

// The parts of the named model; null for an unknown name.
const std::vector<ModelPart>* FindModel(const std::string& name);
std::vector<std::string> ModelNames();

}  // namespace backend
