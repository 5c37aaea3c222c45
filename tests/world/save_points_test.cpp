// The world record and the inventory reach the disk when the application goes to the background and
// when the run ends, with the live values (a chunk's lower price is otherwise only written by the
// once-a-second save), also when the writes go through the writer thread.
#include <gtest/gtest.h>

#include "platform/storage/background_file_saver.h"
#include "world/mini_world.h"

namespace {

using engine::OrderedJson;

class SavePointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileSaver::SetDefault(&saver);
    chunk = &world.AddChunk(10);
    world.AddArea({0, 0, 0}, 1, 6);
    world.Begin();
    world.inventory->CropHarvestLargeCallback(CropType::Coin, 5);
    world.engine().RunSeconds(1.5);  // past the first periodic save
    saver.Flush();
  }
  void TearDown() override { engine::FileSaver::SetDefault(nullptr); }

  // What the disk holds right now: chunk price and coins.
  std::pair<int, int> OnDisk() const {
    OrderedJson record = OrderedJson::parse(folder.Read("worldData.txt"));
    OrderedJson inventory = OrderedJson::parse(folder.Read("inventoryData.txt"));
    return {record["chunkPrices"][0].get<int>(), inventory["items"][0]["amount"].get<int>()};
  }

  TempDataFolder folder;
  engine::BackgroundFileSaver saver{std::chrono::hours(1)};
  MiniWorld world;
  Chunk* chunk = nullptr;
};

TEST_F(SavePointsTest, PauseAndStopLeaveTheLiveStateOnDisk) {
  chunk->TryUnlock();
  world.engine().SetApplicationPaused(true);
  EXPECT_EQ(OnDisk(), std::make_pair(9, 4)) << "on disk when the pause returns";

  world.engine().SetApplicationPaused(false);
  chunk->TryUnlock();
  chunk->TryUnlock();
  EXPECT_TRUE(world.engine().StopApplication());
  EXPECT_EQ(OnDisk(), std::make_pair(7, 2)) << "on disk when the stop returns";
}

TEST_F(SavePointsTest, AStopWhoseSavesCannotLandSaysSo) {
  engine::FileIO::SimulateWriteFailure(ENOSPC);
  chunk->TryUnlock();
  EXPECT_FALSE(world.engine().StopApplication());
  std::vector<std::string> failed;
  for (const auto& failure : saver.Failures()) failed.push_back(failure.path);
  EXPECT_EQ(failed,
            (std::vector<std::string>{folder.File("inventoryData.txt"), folder.File("worldData.txt")}));
  engine::FileIO::StopSimulatingWriteFailure();
  EXPECT_EQ(OnDisk(), std::make_pair(10, 5)) << "the last landed save is whole";
  EXPECT_TRUE(saver.Flush());
  EXPECT_EQ(OnDisk(), std::make_pair(9, 4));
}

}  // namespace
