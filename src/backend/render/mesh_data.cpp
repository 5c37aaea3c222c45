/*
 * Generates the vertices and indices of the basic shapes and keeps a table of models, each a list
 * of shapes placed, scaled and coloured. The shape functions feed a MeshWriter, which hands out
 * vertex indices, collects triangles and works out the bounds in Finish. BuildMesh picks the
 * function for a shape, and FindModel gives a model's parts, which name such shapes. Triangles a,
 * b, c are wound so that (b - a) × (c - a) points outward; GlRenderer culls by this, so one in the
 * wrong order would vanish from outside.
 */
#include "backend/render/mesh_data.h"

#include <cmath>
#include <map>

namespace backend {
namespace {

using engine::Vector3;
constexpr float kPi = engine::math::kPi;

class MeshWriter {
 public:
  // The normal may have any length but zero, which normalising would turn into NaN. Indices have
  // 16 bits, so a mesh can hold 65536 vertices; the default sphere uses 13 × 21 = 273.
  uint16_t Vertex(Vector3 position, Vector3 normal) {
    mesh_.vertices.push_back({position, glm::normalize(normal)});
    return static_cast<uint16_t>(mesh_.vertices.size() - 1);
  }
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
  // A flat quad a-b-c-d counter-clockwise seen from where `normal` points.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    // Corners are not shared between quads, because each face needs its own normal for a sharp
    // edge: the box has 24 vertices, not 8.
    uint16_t i0 = Vertex(a, normal), i1 = Vertex(b, normal), i2 = Vertex(c, normal), i3 = Vertex(d, normal);
    Triangle(i0, i1, i2);
    Triangle(i0, i2, i3);
  }
  MeshData Finish() {
    if (!mesh_.vertices.empty()) {
      // Starting from a real vertex matters: from zero, a mesh lying wholly to one side of the
      // origin would get bounds reaching back to it.
      mesh_.boundsMin = mesh_.boundsMax = mesh_.vertices[0].position;
      for (const auto& v : mesh_.vertices) {
        mesh_.boundsMin = glm::min(mesh_.boundsMin, v.position);
        mesh_.boundsMax = glm::max(mesh_.boundsMax, v.position);
      }
    }
    return std::move(mesh_);
  }

 private:
  MeshData mesh_;
};

MeshData Box() {
  MeshWriter w;
  const float h = 0.5f;
  w.Quad({h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
  w.Quad({-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
  w.Quad({-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
  w.Quad({-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
  w.Quad({h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
  w.Quad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
  return w.Finish();
}

// Rings of latitude from the south pole to the north pole.
MeshData Sphere(int segments = 20, int rings = 12) {
  MeshWriter w;
  for (int r = 0; r <= rings; ++r) {
    // Runs from -π/2 at the south pole to π/2 at the north: with 12 rings, row 3 is at -45 degrees
    // and row 6 on the equator.
    float phi = kPi * r / rings - kPi / 2;
    // The last column repeats the first, so a row has segments + 1 vertices and the triangles need
    // no wrap-around at the seam.
    for (int s = 0; s <= segments; ++s) {
      float theta = 2 * kPi * s / segments;
      Vector3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
      w.Vertex(n * 0.5f, n);
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // b lies straight above a, one row on: with 20 segments, row 1 and column 2 give a = 23 and
      // b = 44.
      uint16_t a = uint16_t(r * (segments + 1) + s), b = uint16_t(a + segments + 1);
      // At each pole a row shrinks to a point, so one of the two triangles there has practically
      // no area and shows nothing.
      w.Triangle(a, uint16_t(b + 1), uint16_t(a + 1));
      w.Triangle(a, b, uint16_t(b + 1));
    }
  return w.Finish();
}

// A flat disc as a fan about its centre. It has its own rim vertices even where a wall ends,
// because the wall's normals point sideways and the disc's up or down.
void Cap(MeshWriter& w, float y, float radius, bool up, int segments) {
  Vector3 normal(0, up ? 1 : -1, 0);
  uint16_t centre = w.Vertex({0, y, 0}, normal);
  for (int s = 0; s <= segments; ++s) {
    float theta = 2 * kPi * s / segments;
    w.Vertex({std::cos(theta) * radius, y, std::sin(theta) * radius}, normal);
  }
  for (int s = 0; s < segments; ++s) {
    uint16_t a = uint16_t(centre + 1 + s), b = uint16_t(a + 1);
    if (up)
      w.Triangle(centre, b, a);
    else
      w.Triangle(centre, a, b);
  }
}

// A side wall from radius r0 at y0 to r1 at y1 (r1 = 0 makes a cone).
void Side(MeshWriter& w, float y0, float r0, float y1, float r1, int segments) {
  // The upward part of the normal, which sets it square to the wall. For the cone it is 0.5 / 1 =
  // 0.5, and (1, 0.5) is at right angles to the slant (-0.5, 1); a cylinder has 0. y0 and y1 must
  // differ.
  float slope = (r0 - r1) / (y1 - y0);
  uint16_t first = 0;
  for (int s = 0; s <= segments; ++s) {
    float theta = 2 * kPi * s / segments;
    Vector3 direction(std::cos(theta), 0, std::sin(theta));
    Vector3 normal = direction + Vector3(0, slope, 0);
    uint16_t low = w.Vertex(direction * r0 + Vector3(0, y0, 0), normal);
    w.Vertex(direction * r1 + Vector3(0, y1, 0), normal);
    // The writer may already hold vertices, as in Capsule, so the wall's indices count from its
    // own first one.
    if (s == 0) first = low;
  }
  for (int s = 0; s < segments; ++s) {
    uint16_t a = uint16_t(first + 2 * s), b = uint16_t(a + 2);
    w.Triangle(a, uint16_t(a + 1), uint16_t(b + 1));
    w.Triangle(a, uint16_t(b + 1), b);
  }
}

// It is 2 high, so a model's y scale is half the height wanted: the tree's trunk, scaled 0.3 and
// centred at 0.3, stands from 0 to 0.6.
MeshData Cylinder() {
  MeshWriter w;
  Side(w, -1, 0.5f, 1, 0.5f, 20);
  Cap(w, 1, 0.5f, true, 20);
  Cap(w, -1, 0.5f, false, 20);
  return w.Finish();
}

// Four segments make a pyramid: corners at radius 0.7071 give a base of side 0.7071 × √2 = 1. They
// lie on the x and z axes, so the models turn pyramids by 45 degrees to line them up with boxes.
MeshData Cone(int segments) {
  MeshWriter w;
  Side(w, -0.5f, segments == 4 ? 0.7071f : 0.5f, 0.5f, 0, segments);
  Cap(w, -0.5f, segments == 4 ? 0.7071f : 0.5f, false, segments);
  return w.Finish();
}

MeshData Plane() {
  MeshWriter w;
  w.Quad({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
  return w.Finish();
}

// Has one face, toward -z, the side where the models have their doors and eyes.
MeshData Quad() {
  MeshWriter w;
  w.Quad({-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
  return w.Finish();
}

// Before scaling it is 1 wide and 2 high, from y = -1 to 1.
MeshData Capsule(int segments = 20, int rings = 6) {
  MeshWriter w;
  // Two hemispheres 0.5 around y = ±0.5 joined by a straight wall.
  auto hemisphere = [&](float centreY, bool north) {
    uint16_t start = 0;
    for (int r = 0; r <= rings; ++r) {
      // Rows go from the equator to the pole, upward in the north and downward in the south. That
      // mirrors the grid, so the two halves need opposite triangle orders to face outward.
      float phi = (north ? 1.0f : -1.0f) * kPi / 2 * r / rings;
      for (int s = 0; s <= segments; ++s) {
        float theta = 2 * kPi * s / segments;
        Vector3 n(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
        uint16_t index = w.Vertex(n * 0.5f + Vector3(0, centreY, 0), n);
        if (r == 0 && s == 0) start = index;
      }
    }
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < segments; ++s) {
        uint16_t a = uint16_t(start + r * (segments + 1) + s), b = uint16_t(a + segments + 1);
        if (north) {
          w.Triangle(a, uint16_t(b + 1), uint16_t(a + 1));
          w.Triangle(a, b, uint16_t(b + 1));
        } else {
          w.Triangle(a, uint16_t(a + 1), uint16_t(b + 1));
          w.Triangle(a, uint16_t(b + 1), b);
        }
      }
  };
  hemisphere(0.5f, true);
  hemisphere(-0.5f, false);
  // The wall ends where the hemispheres' first rows lie, and both have level normals there, so the
  // shading runs on across the joint.
  Side(w, -0.5f, 0.5f, 0.5f, 0.5f, segments);
  return w.Finish();
}

const engine::Color kWood{0.45f, 0.3f, 0.18f, 1};
const engine::Color kWhite{1, 1, 1, 1};

// Puts the tint flag and the turn last so that parts without them can leave them out, then
// reorders the values for ModelPart, which takes euler before scale.
ModelPart Part(MeshShape shape, Vector3 position, Vector3 scale, engine::Color color, bool tinted = false,
               Vector3 euler = Vector3(0)) {
  return {shape, position, euler, scale, color, tinted};
}

// The table is built at the first call, once even if threads race for it, and is not changed
// later, so pointers into it hold until the program's static objects are destroyed.
const std::map<std::string, std::vector<ModelPart>>& Models() {
  using S = MeshShape;
  // The house shows how parts fit: walls 0.64 high centred at 0.32 end at 0.64, where the roof,
  // 0.44 high about 0.86, begins. The door, 0.02 thick about z = -0.405, stands 0.015 out from the
  // wall at -0.4; flush with it, the two would flicker.
  static const std::map<std::string, std::vector<ModelPart>> models = {
      {"house",
       {Part(S::Box, {0, 0.32f, 0}, {0.9f, 0.64f, 0.8f}, kWhite, true),
        Part(S::Pyramid, {0, 0.86f, 0}, {1.15f, 0.44f, 1.05f}, {0.78f, 0.3f, 0.24f, 1}, false, {0, 45, 0}),
        Part(S::Box, {0, 0.18f, -0.405f}, {0.2f, 0.36f, 0.02f}, kWood),
        Part(S::Box, {-0.26f, 0.38f, -0.405f}, {0.16f, 0.16f, 0.02f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {0.26f, 0.38f, -0.405f}, {0.16f, 0.16f, 0.02f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {0.25f, 1.0f, 0.15f}, {0.12f, 0.3f, 0.12f}, {0.55f, 0.55f, 0.58f, 1})}},
      {"tree",
       {Part(S::Cylinder, {0, 0.3f, 0}, {0.16f, 0.3f, 0.16f}, kWood),
        Part(S::Sphere, {0, 0.85f, 0}, {0.8f, 0.75f, 0.8f}, {0.36f, 0.68f, 0.3f, 1}, true),
        Part(S::Sphere, {0.18f, 1.15f, 0.05f}, {0.5f, 0.5f, 0.5f}, {0.42f, 0.75f, 0.34f, 1}, true)}},
      {"pine",
       {Part(S::Cylinder, {0, 0.2f, 0}, {0.14f, 0.2f, 0.14f}, kWood),
        Part(S::Cone, {0, 0.65f, 0}, {0.8f, 0.6f, 0.8f}, {0.2f, 0.52f, 0.3f, 1}, true),
        Part(S::Cone, {0, 1.05f, 0}, {0.6f, 0.5f, 0.6f}, {0.24f, 0.58f, 0.34f, 1}, true)}},
      {"bush", {Part(S::Sphere, {0, 0.3f, 0}, {1, 0.6f, 0.9f}, {0.35f, 0.65f, 0.3f, 1}, true)}},
      {"rock",
       {Part(S::Sphere, {0, 0.2f, 0}, {1, 0.5f, 0.8f}, {0.6f, 0.6f, 0.62f, 1}, true),
        Part(S::Sphere, {0.3f, 0.12f, 0.2f}, {0.45f, 0.3f, 0.4f}, {0.55f, 0.55f, 0.58f, 1}, true)}},
      {"fence",
       {Part(S::Box, {-0.45f, 0.3f, 0}, {0.08f, 0.6f, 0.08f}, kWood, true),
        Part(S::Box, {0.45f, 0.3f, 0}, {0.08f, 0.6f, 0.08f}, kWood, true),
        Part(S::Box, {0, 0.42f, 0}, {1, 0.08f, 0.04f}, {0.55f, 0.38f, 0.22f, 1}, true),
        Part(S::Box, {0, 0.2f, 0}, {1, 0.08f, 0.04f}, {0.55f, 0.38f, 0.22f, 1}, true)}},
      {"board",
       {Part(S::Box, {0, 0.4f, 0}, {0.08f, 0.8f, 0.08f}, kWood),
        Part(S::Box, {0, 0.85f, 0}, {0.9f, 0.45f, 0.06f}, {0.95f, 0.88f, 0.7f, 1}, true)}},
      {"crate",
       {Part(S::Box, {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, {0.7f, 0.5f, 0.3f, 1}, true),
        Part(S::Box, {0, 0.25f, -0.251f}, {0.46f, 0.08f, 0.01f}, kWood, false, {0, 0, 45}),
        Part(S::Box, {0, 0.25f, -0.251f}, {0.46f, 0.08f, 0.01f}, kWood, false, {0, 0, -45})}},
      {"person",
       {Part(S::Capsule, {0, 0.45f, 0}, {0.36f, 0.26f, 0.3f}, {0.3f, 0.5f, 0.85f, 1}, true),
        Part(S::Sphere, {0, 0.92f, 0}, {0.32f, 0.32f, 0.32f}, {1, 0.82f, 0.66f, 1}),
        Part(S::Sphere, {-0.06f, 0.95f, -0.15f}, {0.04f, 0.05f, 0.03f}, {0.1f, 0.1f, 0.12f, 1}),
        Part(S::Sphere, {0.06f, 0.95f, -0.15f}, {0.04f, 0.05f, 0.03f}, {0.1f, 0.1f, 0.12f, 1})}},
      {"animal",
       {Part(S::Capsule, {0, 0.42f, 0}, {0.45f, 0.3f, 0.45f}, {0.55f, 0.4f, 0.3f, 1}, true, {90, 0, 0}),
        Part(S::Sphere, {0, 0.58f, -0.42f}, {0.34f, 0.32f, 0.34f}, {0.55f, 0.4f, 0.3f, 1}, true),
        Part(S::Box, {-0.15f, 0.14f, -0.2f}, {0.09f, 0.28f, 0.09f}, {0.35f, 0.25f, 0.2f, 1}, true),
        Part(S::Box, {0.15f, 0.14f, -0.2f}, {0.09f, 0.28f, 0.09f}, {0.35f, 0.25f, 0.2f, 1}, true),
        Part(S::Box, {-0.15f, 0.14f, 0.2f}, {0.09f, 0.28f, 0.09f}, {0.35f, 0.25f, 0.2f, 1}, true),
        Part(S::Box, {0.15f, 0.14f, 0.2f}, {0.09f, 0.28f, 0.09f}, {0.35f, 0.25f, 0.2f, 1}, true)}},
      {"car",
       {Part(S::Box, {0, 0.3f, 0}, {0.8f, 0.3f, 1.6f}, {0.9f, 0.25f, 0.2f, 1}, true),
        Part(S::Box, {0, 0.58f, 0.15f}, {0.7f, 0.3f, 0.8f}, {0.85f, 0.92f, 1, 1}),
        Part(S::Cylinder, {-0.42f, 0.16f, -0.5f}, {0.3f, 0.04f, 0.3f}, {0.15f, 0.15f, 0.17f, 1}, false,
             {0, 0, 90}),
        Part(S::Cylinder, {0.42f, 0.16f, -0.5f}, {0.3f, 0.04f, 0.3f}, {0.15f, 0.15f, 0.17f, 1}, false,
             {0, 0, 90}),
        Part(S::Cylinder, {-0.42f, 0.16f, 0.5f}, {0.3f, 0.04f, 0.3f}, {0.15f, 0.15f, 0.17f, 1}, false,
             {0, 0, 90}),
        Part(S::Cylinder, {0.42f, 0.16f, 0.5f}, {0.3f, 0.04f, 0.3f}, {0.15f, 0.15f, 0.17f, 1}, false,
             {0, 0, 90})}},
      {"barn",
       {Part(S::Box, {0, 0.35f, 0}, {1, 0.7f, 0.8f}, {0.75f, 0.22f, 0.18f, 1}, true),
        Part(S::Pyramid, {0, 0.9f, 0}, {1.25f, 0.4f, 1.05f}, {0.35f, 0.3f, 0.3f, 1}, false, {0, 45, 0}),
        Part(S::Box, {0, 0.25f, -0.405f}, {0.4f, 0.5f, 0.02f}, {0.95f, 0.95f, 0.9f, 1})}},
      // A rebuilt village hall's walls, one unit cube about its centre: door and windows in front
      // (-z), side windows, corner posts and a stone footing.
      {"hall",
       {Part(S::Box, {0, 0, 0}, {1, 1, 1}, kWhite, true),
        Part(S::Box, {0, -0.47f, 0}, {1.05f, 0.06f, 1.05f}, {0.62f, 0.6f, 0.58f, 1}),
        Part(S::Box, {0, -0.2f, -0.505f}, {0.22f, 0.6f, 0.02f}, kWood),
        Part(S::Box, {-0.3f, 0.12f, -0.505f}, {0.17f, 0.22f, 0.02f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {0.3f, 0.12f, -0.505f}, {0.17f, 0.22f, 0.02f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {-0.505f, 0.12f, 0}, {0.02f, 0.22f, 0.2f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {0.505f, 0.12f, 0}, {0.02f, 0.22f, 0.2f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {-0.5f, 0, -0.5f}, {0.06f, 1.0f, 0.06f}, kWood),
        Part(S::Box, {0.5f, 0, -0.5f}, {0.06f, 1.0f, 0.06f}, kWood),
        Part(S::Box, {-0.5f, 0, 0.5f}, {0.06f, 1.0f, 0.06f}, kWood),
        Part(S::Box, {0.5f, 0, 0.5f}, {0.06f, 1.0f, 0.06f}, kWood)}},
      // Its roof about its centre: a hipped roof over the unit square with eaves and a chimney.
      {"hall roof",
       {Part(S::Pyramid, {0, 0.02f, 0}, {1.45f, 0.96f, 1.45f}, kWhite, true, {0, 45, 0}),
        Part(S::Box, {0, -0.47f, 0}, {1.04f, 0.06f, 1.04f}, {0.45f, 0.2f, 0.16f, 1}),
        Part(S::Box, {0.22f, 0.1f, 0.12f}, {0.08f, 0.5f, 0.08f}, {0.55f, 0.55f, 0.58f, 1})}},
      // A round watch tower standing on the ground: stone drum, window, door and a pointed cap.
      {"tower",
       {Part(S::Cylinder, {0, 0.8f, 0}, {0.9f, 0.8f, 0.9f}, kWhite, true),
        Part(S::Cylinder, {0, 1.62f, 0}, {1.0f, 0.04f, 1.0f}, kWood),
        Part(S::Cone, {0, 2.0f, 0}, {1.1f, 0.7f, 1.1f}, {0.78f, 0.3f, 0.24f, 1}),
        Part(S::Box, {0, 1.15f, -0.45f}, {0.16f, 0.26f, 0.02f}, {0.75f, 0.9f, 1, 1}),
        Part(S::Box, {0, 0.25f, -0.45f}, {0.22f, 0.5f, 0.02f}, kWood)}},
      {"well",
       {Part(S::Cylinder, {0, 0.2f, 0}, {0.7f, 0.2f, 0.7f}, {0.6f, 0.6f, 0.62f, 1}, true),
        Part(S::Box, {-0.3f, 0.6f, 0}, {0.06f, 0.8f, 0.06f}, kWood),
        Part(S::Box, {0.3f, 0.6f, 0}, {0.06f, 0.8f, 0.06f}, kWood),
        Part(S::Pyramid, {0, 1.1f, 0}, {0.9f, 0.3f, 0.9f}, {0.78f, 0.3f, 0.24f, 1}, false, {0, 45, 0})}},
  };
  return models;
}

}  // namespace

// There is no default label, so a compiler can warn when a new shape is left out. Count is no
// shape: it gets a box, as would a value outside the enum.
MeshData BuildMesh(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box:
      return Box();
    case MeshShape::Sphere:
      return Sphere();
    case MeshShape::Cylinder:
      return Cylinder();
    case MeshShape::Cone:
      return Cone(20);
    case MeshShape::Plane:
      return Plane();
    case MeshShape::Quad:
      return Quad();
    case MeshShape::Capsule:
      return Capsule();
    case MeshShape::Pyramid:
      return Cone(4);
    case MeshShape::Count:
      break;
  }
  return Box();
}

MeshShape ShapeOf(engine::PrimitiveMesh primitive) {
  switch (primitive) {
    case engine::PrimitiveMesh::Box:
      return MeshShape::Box;
    case engine::PrimitiveMesh::Sphere:
      return MeshShape::Sphere;
    case engine::PrimitiveMesh::Cylinder:
      return MeshShape::Cylinder;
    case engine::PrimitiveMesh::Cone:
      return MeshShape::Cone;
    case engine::PrimitiveMesh::Plane:
      return MeshShape::Plane;
    case engine::PrimitiveMesh::Quad:
      return MeshShape::Quad;
    case engine::PrimitiveMesh::Capsule:
      return MeshShape::Capsule;
    // A model is made of several parts, so no single shape fits it; its parts come from FindModel,
    // and the box returned here is a fallback.
    case engine::PrimitiveMesh::Model:
      break;
  }
  return MeshShape::Box;
}

// The name must match exactly, case included; an unknown one gives null, which the caller must
// check. The pointer leads into the shared table and must not be freed.
const std::vector<ModelPart>* FindModel(const std::string& name) {
  auto found = Models().find(name);
  return found == Models().end() ? nullptr : &found->second;
}

// The map keeps its keys sorted, so the names come in that order, with "hall" before "hall roof".
std::vector<std::string> ModelNames() {
  std::vector<std::string> names;
  for (const auto& [name, parts] : Models()) names.push_back(name);
  return names;
}

}  // namespace backend
