/*
 * Searches the scene only while the held reference is empty, then reads the player's current
 * position.
 */
#include "play/player_finder.h"

#include "village/player.h"

namespace play {

std::optional<engine::Vector3> PlayerFinder::Position(const engine::Scene& scene) {
  if (!player_) player_.Reset(scene.FindObjectOfType<Player>());
  if (!player_) return std::nullopt;
  return player_->transform().position();
}

}  // namespace play
