// The bot that plays by the on-screen guidance alone, on the real village headless: following the
// hand, the arrow and the marker is enough to buy the first land within 90 game-seconds and reach
// level 3 within 8 game-minutes, never idle for 30 s, and no coin goes into an upgrade before the
// first land is bought.
#include <gtest/gtest.h>

#include <vector>

#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "play/autoplay_run.h"
#include "support/sanitizer.h"
#include "support/temp_data_folder.h"
#include "village/upgrade_board.h"
#include "world/chunk.h"

namespace {

using testsupport::kSanitized;

bool AnyChunkUnlocked(const engine::Scene& scene) {
  for (const Chunk* chunk : scene.FindObjectsOfType<Chunk>())
    if (chunk->IsUnlocked()) return true;
  return false;
}

TEST(GuidanceFollowerTest, FollowingTheGuidanceReachesLevelThreeInTime) {
  TempDataFolder data;
  play::AutoplayReport report;
  std::vector<play::GuidanceFollower::Cue> cues;
  {
    engine::EngineOptions options;
    options.seed = 2;
    engine::Engine engine(options);
    engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
    play::AutoplayRun run(engine, 8, /*followGuidance=*/true);
    bool landBought = false;
    // Under the sanitizers: up to level 2 (the first chunk and the first house).
    const int untilLevel = kSanitized ? 2 : 3;
    while (!run.Finished() && run.level() < untilLevel) {
      run.BeforeFrame();
      engine.Frame(1.0f / 60.0f);
      if (!landBought && (landBought = AnyChunkUnlocked(engine.scene()))) continue;
      if (!landBought) {
        for (const UpgradeBoard* board : engine.scene().FindObjectsOfType<UpgradeBoard>())
          ASSERT_EQ(board->GetCurrentPrice(), board->prices.at(0))
              << board->gameObject().path() << " took coins before the first land at " << engine.clock().time
              << " s";
      }
      cues.push_back(run.follower()->cue());
    }
    report = run.Report(2);
    EXPECT_TRUE(engine.StopApplication());
  }
  engine::attribution::AttributionSdk::ResetDefault();
  SCOPED_TRACE(report.ToJson().dump(1));
  EXPECT_TRUE(report.followedGuidance);
  ASSERT_TRUE(report.firstChunkSeconds.has_value());
  EXPECT_LE(*report.firstChunkSeconds, 90);
  EXPECT_LE(report.longestIdleSeconds, 30);
  if (kSanitized) return;
  EXPECT_GE(report.level, 3);
  ASSERT_GE(report.levels.size(), 2u);
  EXPECT_LE(report.levels[1].gameSeconds, 8 * 60);
  EXPECT_LE(report.longestIdleSeconds, 30);
  // It was the guidance that led: the hand, the arrow and the marker each steered it.
  for (const play::GuidanceFollower::Cue cue :
       {play::GuidanceFollower::Cue::Hand, play::GuidanceFollower::Cue::Arrow,
        play::GuidanceFollower::Cue::Marker})
    EXPECT_NE(std::find(cues.begin(), cues.end(), cue), cues.end()) << static_cast<int>(cue);
}

}  // namespace
