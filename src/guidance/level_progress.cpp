/*
 * Copies the world manager's level and experience into a snapshot; without a manager or an
 * experience table, both flags stay false.
 */
#include "guidance/level_progress.h"

#include "world/world_manager.h"

LevelProgress LevelProgress::Now() {
  LevelProgress progress;
  const WorldManager* world = WorldManager::Instance.get();
  if (!world || world->GetExpListCount() <= 0) return progress;
  // Levels count from 0: with 5 entries, level 4 is the last.
  progress.lastLevel_ = world->GetLevel() >= world->GetExpListCount() - 1;
  progress.exp_ = world->GetExp();
  progress.maxExp_ = world->GetCurrentLevelMaxExpSO();
  progress.expFull_ = progress.exp_ >= progress.maxExp_;
  return progress;
}
