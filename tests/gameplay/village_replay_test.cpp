// The village played from a scripted input timeline, headless: the player walks from the start into
// the first land chunk's price board holding enough coins, pays it off, and the world record says so.
#include <gtest/gtest.h>

#include <string>

#include "app/input_timeline.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"
#include "support/temp_data_folder.h"
#include "village/player.h"

namespace {

class VillageReplayTest : public ::testing::Test {
 protected:
  // Loads the village and runs it for `seconds`, feeding the timeline before every frame.
  void Play(const std::string& timeline, double seconds) {
    engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
    auto input = app::InputTimeline::Parse(engine::Json::parse(timeline), "timeline.json");
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      input.FeedFrame(engine.clock().unscaledTime);
      engine.Frame(1.0f / 60.0f);
    }
  }
  engine::Json ReadJson(const std::string& name) const {
    return engine::Json::parse(engine::FileIO::ReadAllText(data.File(name)).value_or("null"));
  }

  TempDataFolder data;
  engine::Engine engine;
};

TEST_F(VillageReplayTest, WalkingIntoAChunkWithEnoughCoinsPaysItOffAndTheRecordKeepsIt) {
  ASSERT_TRUE(engine::FileIO::WriteAllText(data.File("inventoryData.txt"),
                                           R"({"items": [{"cropType": 0, "amount": 25}]})"));
  // From the start (z = -21), straight up the screen into the board of the chunk at z = -12.
  Play(R"({"events": [{"time": 1.0, "joystick": [0, 1]}, {"time": 1.8, "joystick": [0, 0]}]})", 6);

  const Player* player = engine.scene().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  EXPECT_GT(player->transform().position().z, -17.5f) << "the player walked up to the board";
  const engine::Json record = ReadJson("worldData.txt");
  ASSERT_TRUE(record.contains("chunkPrices"));
  EXPECT_EQ(record["chunkPrices"][0], 0) << "the first chunk is paid off";
  EXPECT_EQ(record["chunkPrices"][1], 15) << "the others keep their price";
  EXPECT_EQ(record["exp"], 20) << "the chunk's experience was added";
  const engine::Json inventory = ReadJson("inventoryData.txt");
  EXPECT_EQ(inventory["items"][0]["amount"], 15);
}

}  // namespace
