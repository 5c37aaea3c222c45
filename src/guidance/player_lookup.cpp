#include "guidance/player_lookup.h"

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "village/player.h"

engine::Transform* FindPlayer() {
  Player* player = engine::Engine::Current().scene().FindObjectOfType<Player>();
  return player ? &player->transform() : nullptr;
}
