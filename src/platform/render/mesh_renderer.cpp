/*
 * Lists the fields a mesh renderer is described by, inherited ones included, and sorts mesh names
 * into primitives and models.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(MeshRenderer, fields) {
  fields.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("sortingOrder", &MeshRenderer::sortingOrder);
}

PrimitiveMesh MeshRenderer::PrimitiveFromName(const std::string& name) {
  // Names match exactly, case included, so "Box" falls through to Model; "cube" is a second name
  // for the box.
  if (name == "box" || name == "cube") return PrimitiveMesh::Box;
  if (name == "sphere") return PrimitiveMesh::Sphere;
  if (name == "cylinder") return PrimitiveMesh::Cylinder;
  if (name == "cone") return PrimitiveMesh::Cone;
  if (name == "plane") return PrimitiveMesh::Plane;
  if (name == "quad") return PrimitiveMesh::Quad;
  if (name == "capsule") return PrimitiveMesh::Capsule;
  return PrimitiveMesh::Model;
}

}  // namespace engine
