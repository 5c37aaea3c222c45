// The village's HUD with guidance on, as a new player sees it a second and a half in: top bar with
// level, experience and the coins carried, the gear, the inventory panel under the bar, the
// first-minute hand showing the drag, and the next-goal arrow and marker.
#include <gtest/gtest.h>

#include <vector>

#include "backend/golden_check.h"
#include "platform/scene/scene_loader.h"
#include "resources/inventory_manager.h"
#include "settings/player_settings.h"

namespace backend {
namespace {

using HudGoldenTest = testing::GoldenWindowTest;

TEST_F(HudGoldenTest, VillageHudWithGuidanceLooksAsRecorded) {
  PlayerSettings::Current().SetLanguageOverride(Language::Japanese);
  engine::SceneLoader::LoadScene(engine, engine::Resources::PathOf("scenes/village.json"));
  window->RunFixedFrames(2);
  ASSERT_NE(InventoryManager::Instance.get(), nullptr);
  InventoryManager::Instance->CropHarvestLargeCallback(CropType::Coin, 350);
  InventoryManager::Instance->CropHarvestLargeCallback(CropType::Cabbage, 4);
  window->RunFixedFrames(88);
  const std::vector<unsigned char> rendered = Capture();
  PlayerSettings::Current().SetLanguageOverride(std::nullopt);
  testing::ExpectLooksAsRecorded(*window, rendered, "hud_guidance");
}

}  // namespace
}  // namespace backend
