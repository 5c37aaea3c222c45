/*
 * Gathers the geometry a surface covers, turns it into a navigation mesh and hands that to the
 * navigation system. BuildNavMesh drives the path: it checks the settings, collects sources and
 * colliders, then lets BakeOrLoad try the mesh baked ahead, the kept bake and finally a fresh
 * bake. The first two are found by a key computed from the input and the settings, so BakeAhead
 * must be given the same geometry that the later bake gathers. Enabling only registers the
 * surface; the system's next step bakes it if `buildOnStart` is set and `built_` is still false.
 */
#include "platform/nav/nav_mesh_surface.h"

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/nav/collider_nav_geometry.h"
#include "platform/nav/nav_bake_ahead.h"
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

// The values are matched by position, so their order must stay that of NavBuildSettings.
NavBuildSettings NavMeshSurface::settings() const {
  return {agentRadius, agentHeight, agentClimb, agentSlope, cellSize, cellHeight, minRegionArea};
}

bool NavMeshSurface::ActiveWith(const GameObject& object, const ActivityChanges& changes) {
  if (changes.empty()) return object.activeInHierarchy();
  // Walks from the object to the root, and one inactive step settles it. An entry in `changes`
  // replaces that step's own activity: an active child of a hidden parent counts as active when
  // `changes` maps the parent to true and every other ancestor is active.
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    const GameObject& step = at->gameObject();
    auto changed = changes.find(&step);
    if (!(changed != changes.end() ? changed->second : step.activeSelf())) return false;
  }
  return true;
}

bool NavMeshSurface::InScope(const Component& component, const ActivityChanges& changes) const {
  // Bit n of the mask stands for layer n: layer 3 is tested with 1 << 3 = 8, and the default mask
  // of -1 has every bit set.
  if (!component.enabled() || !(layerMask & (1 << component.gameObject().layer))) return false;
  if (!ActiveWith(component.gameObject(), changes)) return false;
  return collectObjects == CollectObjects::All || component.transform().IsChildOf(transform());
}

// Inactive objects are visited only when `changes` may make them active.
NavBuildInput NavMeshSurface::CollectSources(const ActivityChanges& changes) const {
  NavBuildInput input;
  const bool inactiveToo = !changes.empty();
  for (const NavMeshSource* source : gameObject().scene().FindObjectsOfType<NavMeshSource>(inactiveToo))
    if (InScope(*source, changes)) source->AppendTo(input, agentClimb);
  if (collidersAsGround || collidersAsObstacles) AppendColliders(input, changes);
  return input;
}

void NavMeshSurface::AppendColliders(NavBuildInput& input, const ActivityChanges& changes) const {
  for (const Collider* collider : gameObject().scene().FindObjectsOfType<Collider>(!changes.empty())) {
    // An object with a NavMeshSource is described by that component, so its collider is skipped
    // even if the source is disabled.
    if (!InScope(*collider, changes) || !navgeometry::IsStaticSolid(*collider) ||
        collider->gameObject().GetComponent<NavMeshSource>())
      continue;
    // Ground wins when both options are on; a collider that cannot be ground then still falls
    // through to the obstacle branch.
    if (collidersAsGround && navgeometry::CanBeGround(*collider))
      navgeometry::AppendGround(*collider, input, agentClimb);
    else if (collidersAsObstacles)
      navgeometry::AppendObstacle(*collider, input, agentClimb);
  }
}

std::string NavMeshSurface::SettingsProblem() const {
  std::string problem;
  // Written as !(x > 0) rather than x <= 0 so that NaN is refused too.
  if (!(agentRadius > 0) || !(agentHeight > 0) || !(cellSize > 0) || !(cellHeight > 0))
    problem = "agentRadius, agentHeight, cellSize and cellHeight must be greater than 0";
  else if (!(agentClimb >= 0) || !(minRegionArea >= 0))
    problem = "agentClimb and minRegionArea must not be negative";
  else if (!(agentSlope >= 0 && agentSlope <= 90))
    problem = "agentSlope must be from 0 to 90 degrees";
  return problem;
}

bool NavMeshSurface::SettingsAreValid() const {
  const std::string problem = SettingsProblem();
  if (problem.empty()) return true;
  Log::Error("NavMeshSurface " + gameObject().path() + ": " + problem + "; not baked");
  return false;
}

std::uint64_t NavMeshSurface::BakeAhead(NavBuildInput input) {
  // Nothing is logged here; the bake itself reports the same problem through SettingsAreValid.
  if (!SettingsProblem().empty()) return 0;
  // The key has to be computed before the next line moves `input` away.
  const std::uint64_t key = NavBakeCache::KeyOf(input, settings());
  Engine::Current().System<NavigationSystem>().bakeAhead().Request(key, std::move(input), settings());
  return key;
}

// The mesh baked ahead for `key`, if there is a sound one (`found`); null for no walkable ground. One
// the worker baked is kept in the bake folder by the worker.
std::unique_ptr<NavMesh> NavMeshSurface::TakeBakedAhead(NavBakeAhead& ahead, std::uint64_t key,
                                                        bool& found) const {
  // `found` tells two null results apart: false sends BakeOrLoad on to the other ways of getting a
  // mesh, true with null means the input is known to have no walkable ground.
  found = false;
  TraceSpan span("navigation: take the mesh baked ahead", "bake");
  std::optional<NavBakeAhead::Mesh> baked = ahead.Take(key);
  if (!baked) return nullptr;
  found = true;
  if (baked->tile.empty()) return nullptr;
  try {
    std::unique_ptr<NavMesh> mesh = NavMeshBuilder::FromTile(baked->tile);
    // Comes after FromTile so that a tile Detour refuses is not handed over for keeping.
    if (baked->baked) ahead.Keep(key, std::move(baked->tile));
    return mesh;
  } catch (const NavBuildError& error) {
    Log::Warning(std::string("navigation: ignoring the mesh baked ahead: refused (") + error.what() +
                 "); baking instead");
    found = false;
    return nullptr;
  }
}

// A mesh baked ahead or kept from the same input is taken instead of baking again.
std::unique_ptr<NavMesh> NavMeshSurface::BakeOrLoad(const NavBuildInput& input) const {
  NavBakeAhead* ahead = Engine::Current().System<NavigationSystem>().bakeAheadIfStarted();
  // With neither a worker nor kept bakes there is nothing to look up, so no key is computed.
  if (!ahead && !NavBakeCache::enabled()) return NavMeshBuilder::Build(input, settings());
  const std::uint64_t key = NavBakeCache::KeyOf(input, settings());
  bool found = false;
  std::unique_ptr<NavMesh> bakedAhead = ahead ? TakeBakedAhead(*ahead, key, found) : nullptr;
  if (found) return bakedAhead;
  if (NavBakeCache::enabled())
    if (std::optional<NavBakeCache::Kept> kept = NavBakeCache::Load(key)) {
      // A refused tile is only warned about; control then falls through to the fresh bake below.
      try {
        return NavMeshBuilder::FromTile(kept->tile);
      } catch (const NavBuildError& error) {
        Log::Warning("navigation: ignoring the kept bake " + kept->path + ": refused (" + error.what() +
                     "); baking instead");
      }
    }
  TraceSpan span("navigation: bake on the frame", "bake");
  // BakeTile and FromTile are called separately, instead of Build, because the tile's bytes are
  // needed for keeping.
  std::string tile = NavMeshBuilder::BakeTile(input, settings());
  // Returns before anything is kept, so an input without walkable ground leaves no kept bake from
  // here.
  if (tile.empty()) return nullptr;
  std::unique_ptr<NavMesh> mesh = NavMeshBuilder::FromTile(tile);
  if (ahead)
    ahead->Keep(key, std::move(tile));  // written on the worker
  else
    NavBakeCache::Store(key, tile);
  return mesh;
}

bool NavMeshSurface::BuildNavMesh() {
  TraceSpan span("navigation bake", "bake");
  // Set before anything can fail: the system bakes waiting surfaces on every step while this is
  // false, so a failing surface would otherwise be baked and logged again each step.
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
    // Has an effect only if the current mesh came from this surface; another surface's mesh stays.
    system.RemoveNavMesh(this);
    return false;
  }
  system.SetNavMesh(std::move(mesh), this);
  return true;
}

void NavMeshSurface::RemoveData() {
  // `system_` is null while the surface is disabled. `built_` stays true, so the mesh does not
  // come back by itself at the next step.
  if (system_) system_->RemoveNavMesh(this);
}

void NavMeshSurface::OnEnable() {
  system_ = &Engine::Current().System<NavigationSystem>();
  system_->AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
  // Null when OnEnable has not run since the last disable, so there is nothing to undo.
  if (!system_) return;
  system_->RemoveSurface(*this);
  system_->RemoveNavMesh(this);
  system_ = nullptr;
  // Lets `buildOnStart` bake again after the next enable.
  built_ = false;
}

using Collect = NavMeshSurface::CollectObjects;
// These checks cover authored values; the fields are public and can be set from code, so
// SettingsProblem tests the ranges again before a bake.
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
