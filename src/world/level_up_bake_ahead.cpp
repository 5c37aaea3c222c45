/*
 * Waits for the navigation sources to settle before collecting them. Update samples a reading at
 * intervals and restarts the still period at each difference; Gather then runs once per settled
 * change.
 */
#include "world/level_up_bake_ahead.h"

#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/trace/trace.h"
#include "world/world_manager.h"

void LevelUpBakeAhead::Update(const WorldManager& manager, engine::NavMeshSurface& surface, double now) {
  if (!manager.CanLevelUp() || now < nextLook_) return;
  nextLook_ = now + kLookSeconds;
  const engine::NavSourceWatch::Reading reading = watch_.Read(manager.gameObject().scene());
  // A change seen at 10.0 s is still too fresh at 10.1 and 10.2 and is gathered at about 10.3, the
  // first look past 0.25 s.
  if (reading != seen_ || manager.GetLevel() != seenLevel_) {
    seen_ = reading;
    seenLevel_ = manager.GetLevel();
    stillSince_ = now;
    due_ = true;
  } else if (due_ && now - stillSince_ >= kStillSeconds) {
    due_ = false;
    Gather(manager, surface);
  }
}

void LevelUpBakeAhead::Gather(const WorldManager& manager, engine::NavMeshSurface& surface) {
  const engine::ActivityChanges changes = manager.ActivityAfterLevelUp();
  const std::uint64_t fingerprint = watch_.Fingerprint(changes);
  // The count is tested first because the stored fingerprint means nothing before the first
  // gathering.
  if (gatherings_ > 0 && fingerprint == gatheredFingerprint_) {
    ++skipped_;
    return;
  }
  engine::TraceSpan span("navigation: gather the next level's geometry", "bake");
  ++gatherings_;
  gatheredFingerprint_ = fingerprint;
  lastKey_ = surface.BakeAhead(surface.CollectSources(changes));
}
