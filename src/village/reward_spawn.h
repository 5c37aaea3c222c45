#pragma once
// The reward spread used by villagers and catastrophe scenes: for k = 0, 1, ... while k < max, a copy of
// the reward from the object pool at (spawner x + [-2, 2], spawner y, outline z + [-4, 4]) (the z offset
// is drawn first), turned either as a fan (360 / max × k degrees about the up axis) or like the spawner.
#include "platform/scene/game_object.h"

enum class RewardTurn { Fan, LikeSpawner };

void SpawnRewards(const engine::GameObject& reward, float max, const engine::Transform& spawner,
                  const engine::Transform* outline, RewardTurn turn);
