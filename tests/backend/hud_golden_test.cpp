// The village's HUD with guidance on, as a new player sees it a second and a half in: top bar with
// level, experience and the coins carried, the gear, the inventory panel under the bar, the
// first-minute hand showing the drag, and the next-goal arrow and marker.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/image_compare.h"
#include "backend/render/screenshot.h"
#include "backend/window_fixture.h"
#include "platform/scene/scene_loader.h"
#include "resources/inventory_manager.h"
#include "settings/player_settings.h"
#include "support/temp_data_folder.h"

namespace backend {
namespace {

TEST(HudGoldenTest, VillageHudWithGuidanceLooksAsRecorded) {
  TempDataFolder folder;
  PlayerSettings::Current().SetLanguageOverride(Language::Japanese);
  engine::Engine engine;
  std::string failure;
  auto window = testing::OpenHiddenWindow(engine, 540, 960, &failure);
  if (!window) GTEST_SKIP() << "no GL window here: " << failure;
  engine::SceneLoader::LoadScene(engine, engine::Resources::PathOf("scenes/village.json"));
  window->RunFixedFrames(2);
  ASSERT_NE(InventoryManager::Instance.get(), nullptr);
  InventoryManager::Instance->CropHarvestLargeCallback(CropType::Coin, 350);
  InventoryManager::Instance->CropHarvestLargeCallback(CropType::Cabbage, 4);
  window->RunFixedFrames(88);
  window->Draw();
  std::vector<unsigned char> rendered = ReadFramebuffer(window->pixelWidth(), window->pixelHeight());
  PlayerSettings::Current().SetLanguageOverride(std::nullopt);

  const std::string golden = std::string(VILLAGE_FIXTURES_DIR) + "/render/hud_guidance.png";
  if (std::getenv("VILLAGE_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(golden, window->pixelWidth(), window->pixelHeight(), rendered));
    GTEST_SKIP() << "recorded " << golden;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> expected;
  ASSERT_TRUE(ReadPng(golden, width, height, expected))
      << golden << " is missing (VILLAGE_UPDATE_GOLDEN=1 records it)";
  ASSERT_EQ(width, window->pixelWidth());
  ASSERT_EQ(height, window->pixelHeight());
  const testing::Difference difference = testing::Compare(rendered, expected);
  if (difference.meanPerChannel > testing::kMeanPerChannelTolerance ||
      difference.clearlyDifferentShare > testing::kClearlyDifferentTolerance)
    WritePng(::testing::TempDir() + "hud_guidance_actual.png", width, height, rendered);
  EXPECT_LE(difference.meanPerChannel, testing::kMeanPerChannelTolerance);
  EXPECT_LE(difference.clearlyDifferentShare, testing::kClearlyDifferentTolerance);
}

}  // namespace
}  // namespace backend
