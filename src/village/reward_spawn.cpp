/*
 * Draws a random position for each reward, picks its rotation by the requested mode and takes the
 * copy from the object pool.
 */
#include "village/reward_spawn.h"

#include "platform/log/log.h"
#include "platform/loop/random.h"
#include "resources/object_pool.h"

void SpawnRewards(const engine::GameObject& reward, float max, const engine::Transform& spawner,
                  const engine::Transform* outline, RewardTurn turn) {
  // Falling back to the spawner's own z still lets the rewards appear.
  if (!outline) {
    engine::Log::Error(spawner.gameObject().path() + ": the task has no outline to place rewards by");
    outline = &spawner;
  }
  const engine::Vector3 origin = spawner.position();
  const float lineZ = outline->position().z;
  // A fractional max rounds up: 2.5 gives k = 0, 1 and 2. Zero or less spawns nothing, so the
  // division below never sees zero.
  for (int k = 0; static_cast<float>(k) < max; ++k) {
    const float r2 = engine::Random::Range(-4.0f, 4.0f);
    const float r1 = engine::Random::Range(-2.0f, 2.0f);
    const engine::Quaternion rotation = turn == RewardTurn::Fan
                                            ? engine::math::AngleAxis(360.0f / max * k, engine::math::Up())
                                            : spawner.rotation();
    ObjectPool::instance().GetGameObject(reward, {origin.x + r1, origin.y, lineZ + r2}, rotation);
  }
}
