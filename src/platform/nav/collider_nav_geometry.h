#pragma once
// Physics colliders as navigation bake geometry, in world space as the physics world places them
// (position, rotation and scale of the object, offset by the collider's `center`).
//   Ground:    a mesh collider's triangles (walkable where flat enough, like any walkable triangle);
//              a box collider as a walkable box (its top is walkable, nothing inside it).
//   Obstacle:  a box collider as an obstacle box; a mesh collider's triangles, carving the convex
//              hull of its footprint; a sphere or capsule as an upright prism over a polygon that
//              covers its footprint, from its lowest to its highest point.
// Only static solid colliders count: not triggers and not moving (the surface takes only enabled
// colliders on active objects).
#include "platform/physics/collider.h"

namespace engine {

class NavBuildInput;

namespace navgeometry {

// Sides of the polygon that stands for a round footprint; it lies around the circle, so the
// obstacle covers at least the collider's footprint.
inline constexpr int kRoundSides = 16;

// Neither a trigger nor moving.
bool IsStaticSolid(const Collider& collider);
// Mesh and box colliders can be ground; spheres and capsules only block.
bool CanBeGround(const Collider& collider);
// Adds the collider as walkable ground (area 0); a collider that cannot be ground adds nothing.
void AppendGround(const Collider& collider, NavBuildInput& input, float stepHeight);
// Adds the collider as an obstacle. `stepHeight` is how far below it the carving starts.
void AppendObstacle(const Collider& collider, NavBuildInput& input, float stepHeight);

}  // namespace navgeometry
}  // namespace engine
