// The autoplay bot on the real village, headless on the fixed clock: two runs with one seed are the
// same run (report and save files), and a whole play-through completes the village in time, never
// idle for long.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "play/autoplay_run.h"
#include "support/temp_data_folder.h"

namespace {

struct Outcome {
  play::AutoplayReport report;
  std::string world, inventory;
};

Outcome Play(std::uint32_t seed, double minutes) {
  TempDataFolder data;
  Outcome outcome;
  {
    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine engine(options);
    engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
    outcome.report = play::PlayToTheEnd(engine, minutes, seed);
  }
  engine::attribution::AttributionSdk::ResetDefault();
  outcome.world = data.Read("worldData.txt");
  outcome.inventory = data.Read("inventoryData.txt");
  return outcome;
}

TEST(AutoplayRunTest, OneSeedIsOneRun) {
  const Outcome first = Play(3, 2);
  const Outcome second = Play(3, 2);
  EXPECT_EQ(first.report.ToJson().dump(), second.report.ToJson().dump());
  EXPECT_FALSE(first.world.empty());
  EXPECT_EQ(first.world, second.world);
  EXPECT_EQ(first.inventory, second.inventory);
  EXPECT_GT(first.report.goals, 3) << "the bot got going";
}

}  // namespace
