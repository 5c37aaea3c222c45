/*
 * Links a level to its player when it becomes current, then lets a coroutine wait for the outcome
 * by polling the level's flags.
 */
#include "shell/level.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "shell/level_player.h"

VILLAGE_COMPONENT(Level, fields) {
  fields.Field("player", &Level::player, engine::fieldchecks::Required());
}

void Level::Init(Tovax::FullScreenInputHandler* inputHandler) {
  LevelPlayer* owner = player.get();
  if (!owner) {
    engine::Log::Error("Level on " + gameObject().path() + ": player is not set");
    return;
  }
  owner->init(this, inputHandler);
}

engine::Routine Level::CoLevel() {
  // Tested before the flags on each pass, so a level destroyed during the wait is not read.
  const engine::Ref<Level> self(this);
  while (self && !self->Dead() && !self->Completed()) co_await engine::NextFrame();
}
