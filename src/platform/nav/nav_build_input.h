#pragma once
// What the navigation mesh is baked from: world-space triangles, solid boxes and carved volumes,
// with the agent and voxel settings of the bake.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct NavBuildSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;     // highest step an agent walks up
  float agentSlope = 45.0f;    // steepest walkable slope, degrees
  float cellSize = 0.3f;       // horizontal voxel size
  float cellHeight = 0.2f;     // vertical voxel size
  float minRegionArea = 2.0f;  // walkable islands smaller than this (square units) are dropped
};

// World-space geometry of one bake. Walkable triangles carry their area (0..15); obstacle
// triangles block; solid boxes fill the space between their bottom and top faces so nothing inside
// them becomes walkable; carved volumes remove walkable ground inside a convex outline.
class NavBuildInput {
 public:
  struct Triangle {
    Vector3 a, b, c;
    int area;  // kObstacle for blocking triangles
  };
  struct SolidBox {
    glm::mat4 unitCubeToWorld;  // maps the cube [-0.5, 0.5]^3 onto the box
  };
  struct CarvedVolume {
    std::vector<Vector2> outline;  // convex, (x, z)
    float minY, maxY;
  };
  static constexpr int kObstacle = -1;

  void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    triangles_.push_back({a, b, c, area});
  }
  // Triangles by index into `vertices` (world space); an obstacle's also carve their outline from
  // `stepHeight` below their lowest point up to their top.
  void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& indices, int area,
                    float stepHeight);
  // The box that `unitCubeToWorld` makes of the cube [-0.5, 0.5]^3: walkable boxes offer their top
  // and nothing inside; obstacle boxes block and carve.
  void AddBox(const glm::mat4& unitCubeToWorld, int area, float stepHeight);
  void AddSolidBox(const glm::mat4& unitCubeToWorld) { solids_.push_back({unitCubeToWorld}); }
  // An upright obstacle over the convex hull of `footprint` (x, z) from `minY` to `maxY`: its faces
  // block and it carves like any obstacle's triangles.
  void AddObstaclePrism(const std::vector<Vector2>& footprint, float minY, float maxY, float stepHeight);
  // Carves the convex hull of the points' (x, z) between their lowest and highest y.
  void AddCarvedVolume(const std::vector<Vector3>& points, float extendDown);

  const std::vector<Triangle>& triangles() const { return triangles_; }
  const std::vector<SolidBox>& solids() const { return solids_; }
  const std::vector<CarvedVolume>& carved() const { return carved_; }
  bool HasWalkableTriangles() const;

 private:
  std::vector<Triangle> triangles_;
  std::vector<SolidBox> solids_;
  std::vector<CarvedVolume> carved_;
};

}  // namespace engine
