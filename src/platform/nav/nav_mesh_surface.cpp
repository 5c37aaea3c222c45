/*
 * Collects geometry from the scene, bakes it and hands the resulting mesh to the NavigationSystem.
 * Enabling just registers the surface; the bake comes from a direct BuildNavMesh call or from the
 * system's next step when buildOnStart is set. BuildNavMesh checks the settings, gathers sources
 * and colliders, and gets a mesh from BakeOrLoad, which tries a kept bake first if keeping is
 * enabled. The surface passes itself as the mesh's owner, so that on disabling it takes away its
 * own mesh and not another surface's.
 */
#include "platform/nav/nav_mesh_surface.h"

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/nav/collider_nav_geometry.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/trace/trace.h"

namespace engine {

// Values are matched by position, so this order must follow the member order of NavBuildSettings.
NavBuildSettings NavMeshSurface::settings() const {
  return {agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight, minRegionArea};
}

bool NavMeshSurface::InScope(const Component& component) const {
  // A layer is a bit number: layer 3 is tested as 8, and a mask of -1 has every bit set.
  if (!component.enabled() || !(layerMask & (1 << component.gameObject().layer))) return false;
  return collectObjects == CollectObjects::All || component.transform().IsChildOf(transform());
}

NavBuildInput NavMeshSurface::CollectSources() const {
  NavBuildInput input;
  for (const NavMeshSource* source : gameObject().scene().FindObjectsOfType<NavMeshSource>())
    if (InScope(*source)) source->AppendTo(input, agentClimb);
  if (collidersAsGround || collidersAsObstacles) AppendColliders(input);
  return input;
}

void NavMeshSurface::AppendColliders(NavBuildInput& input) const {
  for (const Collider* collider : gameObject().scene().FindObjectsOfType<Collider>()) {
    // An object with a NavMeshSource is described by that source, so its collider is not added a
    // second time.
    if (!InScope(*collider) || !navgeometry::IsStaticSolid(*collider) ||
        collider->gameObject().GetComponent<NavMeshSource>())
      continue;
    // With both flags on, a collider fit for ground goes in as ground and not as an obstacle too;
    // with collidersAsGround alone, one that is not fit is dropped.
    if (collidersAsGround && navgeometry::CanBeGround(*collider))
      navgeometry::AppendGround(*collider, input, agentClimb);
    else if (collidersAsObstacles)
      navgeometry::AppendObstacle(*collider, input, agentClimb);
  }
}

bool NavMeshSurface::SettingsAreValid() const {
  std::string problem;
  // The negated comparisons also catch NaN, which a plain `agentRadius <= 0` would let through.
  if (!(agentRadius > 0) || !(agentHeight > 0) || !(cellSize > 0) || !(cellHeight > 0))
    problem = "agentRadius, agentHeight, cellSize and cellHeight must be greater than 0";
  else if (!(agentClimb >= 0) || !(minRegionArea >= 0))
    problem = "agentClimb and minRegionArea must not be negative";
  else if (!(agentSlope >= 0 && agentSlope <= 90))
    problem = "agentSlope must be from 0 to 90 degrees";
  if (problem.empty()) return true;
  Log::Error("NavMeshSurface " + gameObject().path() + ": " + problem + "; not baked");
  return false;
}

// A bake kept from the same input is loaded instead of baked again.
std::unique_ptr<NavMesh> NavMeshSurface::BakeOrLoad(const NavBuildInput& input) const {
  if (!NavBakeCache::enabled()) return NavMeshBuilder::Build(input, settings());
  const std::uint64_t key = NavBakeCache::KeyOf(input, settings());
  if (std::optional<NavBakeCache::Kept> kept = NavBakeCache::Load(key)) {
    // A NavBuildError ends here and leads on to a new bake below; other exceptions go up to
    // BuildNavMesh.
    try {
      return NavMeshBuilder::FromTile(kept->tile);
    } catch (const NavBuildError& error) {
      Log::Warning("navigation: ignoring the kept bake " + kept->path + ": refused (" + error.what() +
                   "); baking instead");
    }
  }
  std::string tile = NavMeshBuilder::BakeTile(input, settings());
  // Nothing is stored for an empty result, so the same input is baked again next time.
  if (tile.empty()) return nullptr;
  // Loading comes before storing: a tile that Detour refuses throws here and is not kept.
  std::unique_ptr<NavMesh> mesh = NavMeshBuilder::FromTile(tile);
  NavBakeCache::Store(key, tile);
  return mesh;
}

bool NavMeshSurface::BuildNavMesh() {
  TraceSpan span("navigation bake", "bake");
  // Set before anything can fail, so a failed bake is not tried again at every navigation step;
  // OnDisable clears it.
  built_ = true;
  if (!SettingsAreValid()) return false;
  NavigationSystem& system = Engine::Current().System<NavigationSystem>();
  std::unique_ptr<NavMesh> mesh;
  try {
    mesh = BakeOrLoad(CollectSources());
  } catch (const std::exception& error) {
    Log::Error("NavMeshSurface " + gameObject().path() + ": " + error.what() + "; the previous mesh is kept");
    return false;
  }
  if (!mesh) {
    Log::Warning("NavMeshSurface " + gameObject().path() + ": no walkable ground to bake from");
    system.RemoveNavMesh(this);
    return false;
  }
  system.SetNavMesh(std::move(mesh), this);
  return true;
}

void NavMeshSurface::RemoveData() {
  if (system_) system_->RemoveNavMesh(this);
}

void NavMeshSurface::OnEnable() {
  system_ = &Engine::Current().System<NavigationSystem>();
  system_->AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
  if (!system_) return;
  system_->RemoveSurface(*this);
  system_->RemoveNavMesh(this);
  system_ = nullptr;
  // Lets buildOnStart bake again after the next OnEnable.
  built_ = false;
}

using Collect = NavMeshSurface::CollectObjects;
// The fields are public, so code can set them past these checks; SettingsAreValid tests the agent
// and voxel numbers again before a bake.
VILLAGE_COMPONENT(NavMeshSurface, fields) {
  fields.Field("agentRadius", &NavMeshSurface::agentRadius, fieldchecks::Positive())
      .Field("agentHeight", &NavMeshSurface::agentHeight, fieldchecks::Positive())
      .Field("agentClimb", &NavMeshSurface::agentClimb, fieldchecks::AtLeast(0))
      .Field("agentSlope", &NavMeshSurface::agentSlope, fieldchecks::Between(0, 90))
      .Field("cellSize", &NavMeshSurface::cellSize, fieldchecks::Positive())
      .Field("cellHeight", &NavMeshSurface::cellHeight, fieldchecks::Positive())
      .Field("minRegionArea", &NavMeshSurface::minRegionArea, fieldchecks::AtLeast(0))
      .Field("collectObjects", &NavMeshSurface::collectObjects,
             fieldchecks::EnumBetween(Collect::All, Collect::Children))
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("collidersAsGround", &NavMeshSurface::collidersAsGround)
      .Field("collidersAsObstacles", &NavMeshSurface::collidersAsObstacles)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart);
}

}  // namespace engine
