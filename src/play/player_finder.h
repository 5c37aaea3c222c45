#pragma once
// The scene's player for the bot: the first active one, found once and kept while it lives, and where it
// stands (none while the scene has no player).
#include <optional>

#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

class Player;

namespace play {

class PlayerFinder {
 public:
  std::optional<engine::Vector3> Position(const engine::Scene& scene);

 private:
  engine::Ref<Player> player_;
};

}  // namespace play
