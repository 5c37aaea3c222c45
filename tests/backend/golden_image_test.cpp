#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/render/screenshot.h"
#include "backend/image_compare.h"
#include "backend/window_fixture.h"
#include "platform/scene/scene_loader.h"

namespace backend {
namespace {

using testing::Compare;
using testing::Difference;

std::vector<unsigned char> RenderFixture(engine::Engine& engine, GameWindow& window) {
  engine::SceneLoader::LoadScene(engine, std::string(VILLAGE_FIXTURES_DIR) + "/render/golden_scene.json");
  window.RunFixedFrames(20);
  window.Draw();
  return ReadFramebuffer(window.pixelWidth(), window.pixelHeight());
}

TEST(GoldenImageTest, FixtureSceneLooksAsRecorded) {
  engine::Engine engine;
  std::string failure;
  auto window = testing::OpenHiddenWindow(engine, 540, 960, &failure);
  if (!window) GTEST_SKIP() << "no GL window here: " << failure;
  std::vector<unsigned char> rendered = RenderFixture(engine, *window);
  const std::string golden = std::string(VILLAGE_FIXTURES_DIR) + "/render/golden_scene.png";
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
  Difference difference = Compare(rendered, expected);
  if (difference.meanPerChannel > 1.5 || difference.clearlyDifferentShare > 0.004)
    WritePng(::testing::TempDir() + "golden_scene_actual.png", width, height, rendered);
  EXPECT_LE(difference.meanPerChannel, testing::kMeanPerChannelTolerance);
  EXPECT_LE(difference.clearlyDifferentShare, testing::kClearlyDifferentTolerance);
}

TEST(GoldenImageTest, ComparisonNoticesAMissingObject) {
  engine::Engine engine;
  auto window = testing::OpenHiddenWindow(engine);
  if (!window) GTEST_SKIP() << "no GL window here";
  std::vector<unsigned char> full = RenderFixture(engine, *window);
  engine.scene().Find("Crate")->SetActive(false);
  window->Draw();
  std::vector<unsigned char> withoutCrate = ReadFramebuffer(window->pixelWidth(), window->pixelHeight());
  Difference difference = Compare(full, withoutCrate);
  EXPECT_GT(difference.clearlyDifferentShare, 0.004) << "hiding one box must fail the comparison";
}

TEST(GoldenImageTest, UiIsDrawnOverTheWorldAtItsScreenPlace) {
  engine::Engine engine;
  auto window = testing::OpenHiddenWindow(engine);
  if (!window) GTEST_SKIP() << "no GL window here";
  std::vector<unsigned char> pixels = RenderFixture(engine, *window);
  // The coin icon sits 110 reference units from the top-left corner (55 pixels at half scale); its
  // gold disc shows 16 pixels left of the centre, beside the star.
  int x = 39, y = 56;
  const unsigned char* p = &pixels[(size_t(y) * window->pixelWidth() + x) * 4];
  EXPECT_GT(p[0], 200);  // gold: strong red and green, little blue
  EXPECT_GT(p[1], 150);
  EXPECT_LT(p[2], 140);
}

}  // namespace
}  // namespace backend
