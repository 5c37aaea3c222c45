#pragma once
// Bakes the navigation mesh at run time from the NavMeshSource objects in the scene (all of them, or
// those under this object) whose layer is in `layerMask`, with the authored agent size and voxel
// settings. Physics colliders in the same scope join in only when asked, and only static solid ones
// (enabled on an active object, not triggers, not moving) on objects without a NavMeshSource:
//   collidersAsGround:    mesh colliders become walkable ground (their flat enough triangles), box
//                         colliders walkable boxes (their top, nothing inside them).
//   collidersAsObstacles: sphere and capsule colliders block over a polygon around their footprint,
//                         from their lowest to their highest point; box and mesh colliders block as
//                         obstacle boxes and meshes unless collidersAsGround makes them ground.
// See collider_nav_geometry.h for the shapes. BuildNavMesh()/Rebuild() bake again at once: ground that
// has appeared becomes walkable, new obstacles block, and the agents are re-seated on the new mesh. With
// `buildOnStart` the surface is baked before the first navigation step after it is enabled, unless it
// was built already. There is one mesh at a time: the surface baked last provides it. A bake of
// inputs seen before is loaded from the kept bakes (nav_bake_cache.h) when a game run keeps them.
//
// A bake whose geometry is known before it happens can be asked for ahead (BakeAhead): the mesh is
// then baked on a worker thread, and the bake that gathers the same geometry takes it (waiting for it
// if it is still under way) instead of baking on its frame. Geometry that differs in anything gives
// another key, and that bake bakes as before.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/nav/nav_build_input.h"
#include "platform/scene/component.h"

namespace engine {

class GameObject;
class NavBakeAhead;
class NavigationSystem;
class NavMesh;

// The activity (activeSelf) some objects will have instead of their own, e.g. after a coming change.
using ActivityChanges = std::unordered_map<const GameObject*, bool>;

class NavMeshSurface : public Component {
 public:
  enum class CollectObjects { All = 0, Children = 1 };

  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  float cellSize = 0.3f;
  float cellHeight = 0.2f;
  float minRegionArea = 2.0f;
  CollectObjects collectObjects = CollectObjects::All;
  int layerMask = -1;
  bool collidersAsGround = false;
  bool collidersAsObstacles = false;
  bool buildOnStart = true;

  // Bakes now. False (with the reason logged) when nothing walkable was found or the bake failed;
  // a failed bake keeps the previous mesh, an empty one removes it.
  bool BuildNavMesh();
  bool Rebuild() { return BuildNavMesh(); }
  // Removes this surface's mesh.
  void RemoveData();
  bool hasBeenBuilt() const { return built_; }

  NavBuildSettings settings() const;
  // The geometry the next bake would use; with `changes`, the geometry it would use once those
  // objects have that activity.
  NavBuildInput CollectSources(const ActivityChanges& changes = {}) const;
  // Whether `object` is active in the hierarchy once the objects of `changes` have their activity.
  static bool ActiveWith(const GameObject& object, const ActivityChanges& changes);
  // Has the mesh of `input` (gathered by CollectSources) baked on the worker; returns its key. Nothing
  // is asked for while the settings are invalid (0).
  std::uint64_t BakeAhead(NavBuildInput input);

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string SettingsProblem() const;
  bool SettingsAreValid() const;
  bool InScope(const Component& component, const ActivityChanges& changes) const;
  void AppendColliders(NavBuildInput& input, const ActivityChanges& changes) const;
  std::unique_ptr<NavMesh> BakeOrLoad(const NavBuildInput& input) const;
  std::unique_ptr<NavMesh> TakeBakedAhead(NavBakeAhead& ahead, std::uint64_t key, bool& found) const;
  NavigationSystem* system_ = nullptr;
  bool built_ = false;
};

}  // namespace engine
