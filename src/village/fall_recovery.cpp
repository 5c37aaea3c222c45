#include "village/fall_recovery.h"

#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "village/player.h"

VILLAGE_COMPONENT(FallRecovery, fields) {
  fields.Field("player", &FallRecovery::player, engine::fieldchecks::Required())
      .Field("killHeight", &FallRecovery::killHeight);
}

void FallRecovery::Start() {
  // Gives a fall that happens before the first ground contact a place to return to.
  lastSafePosition_ = transform().position();
  if (!player) engine::Log::Error("FallRecovery on " + gameObject().path() + ": player is not set");
}

void FallRecovery::LateUpdate() {
  const Player* character = player.get();
  if (!character) return;
  const engine::Vector3 position = transform().position();
  // Still where it last stood on the ground: whatever the probe found, nothing would change.
  if (position == lastSafePosition_) return;
  // Standing on the land: remember the spot (a short ray down onto the player's ground layers).
  if (engine::Physics::Raycast(position + engine::Vector3(0, kProbeLift, 0), engine::Vector3(0, -1, 0),
                               kProbeLift + kProbeDepth, character->groundLayers)) {
    lastSafePosition_ = position;
    return;
  }
  if (position.y >= killHeight) return;
  engine::Log::Info("the player fell off the land; back at " + engine::math::ToString(lastSafePosition_));
  transform().SetPosition(lastSafePosition_);
}
