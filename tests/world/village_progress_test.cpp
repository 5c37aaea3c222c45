#include <gtest/gtest.h>

#include "world/mini_world.h"
#include "world/village_progress.h"

namespace {

// The count is asked for many times a second and may keep what it found between calls: it must still
// follow things that come, change and go between two counts.
TEST(VillageProgressTest, CountFollowsThingsThatComeChangeAndGo) {
  MiniWorld world;
  world.AddArea({0, 0, 0}, 1, 4);
  world.Begin();
  VillageProgress progress = VillageProgress::Count(world.scene());
  EXPECT_EQ(progress.housesTotal, 1);
  EXPECT_EQ(progress.chunksTotal, 0);

  Chunk& chunk = world.AddChunk(10);
  MiniWorld::AreaParts second = world.AddArea({10, 0, 0}, 1, 4);
  world.engine().RunFrames(1);
  progress = VillageProgress::Count(world.scene());
  EXPECT_EQ(progress.housesTotal, 2) << "a house added after the first count";
  EXPECT_EQ(progress.chunksTotal, 1) << "a chunk added after the first count";

  world.manager->AddExp(100, false);  // experience full: a house may fall
  second.house->TryAttackHouse(4);
  EXPECT_EQ(VillageProgress::Count(world.scene()).houses, 1) << "a house brought down, nothing added";

  world.scene().Destroy(chunk.gameObject());
  world.engine().RunFrames(1);
  EXPECT_EQ(VillageProgress::Count(world.scene()).chunksTotal, 0) << "a chunk destroyed";
}

}  // namespace
