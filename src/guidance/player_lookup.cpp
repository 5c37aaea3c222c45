#include "guidance/player_lookup.h"

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "village/player.h"

engine::Transform* FindPlayer() {
  // Asked several times a frame: the player found is kept until it is destroyed or leaves the active scene,
  // instead of walking the whole scene on every call.
  static engine::Ref<Player> cached;
  Player* player = cached.get();
  if (!player || !player->gameObject().activeInHierarchy()) {
    player = engine::Engine::Current().scene().FindObjectOfType<Player>();
    cached.Reset(player);
  }
  return player ? &player->transform() : nullptr;
}
