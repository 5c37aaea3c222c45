#pragma once
// Golden-image tests: a hidden 540x960 window over a fresh data folder (skipped where no GL window
// opens), and the check of what it drew against a recorded picture in the fixtures' render folder.
// With VILLAGE_UPDATE_GOLDEN set the check records the picture instead (and skips); a picture that
// differs is written to the test's temporary folder as "<name>_actual.png" for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "backend/image_compare.h"
#include "backend/render/screenshot.h"
#include "backend/window_fixture.h"
#include "support/temp_data_folder.h"

namespace backend::testing {

inline void ExpectLooksAsRecorded(const GameWindow& window, const std::vector<unsigned char>& rendered,
                                  const std::string& name) {
  const std::string golden = std::string(VILLAGE_FIXTURES_DIR) + "/render/" + name + ".png";
  if (std::getenv("VILLAGE_UPDATE_GOLDEN")) {
    ASSERT_TRUE(WritePng(golden, window.pixelWidth(), window.pixelHeight(), rendered));
    GTEST_SKIP() << "recorded " << golden;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> expected;
  ASSERT_TRUE(ReadPng(golden, width, height, expected))
      << golden << " is missing (VILLAGE_UPDATE_GOLDEN=1 records it)";
  ASSERT_EQ(width, window.pixelWidth());
  ASSERT_EQ(height, window.pixelHeight());
  const Difference difference = Compare(rendered, expected);
  if (difference.meanPerChannel > kMeanPerChannelTolerance ||
      difference.clearlyDifferentShare > kClearlyDifferentTolerance)
    WritePng(::testing::TempDir() + name + "_actual.png", width, height, rendered);
  EXPECT_LE(difference.meanPerChannel, kMeanPerChannelTolerance) << name;
  EXPECT_LE(difference.clearlyDifferentShare, kClearlyDifferentTolerance) << name;
}

class GoldenWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string failure;
    window = OpenHiddenWindow(engine, 540, 960, &failure);
    if (!window) GTEST_SKIP() << "no GL window here: " << failure;
  }
  // Draws the current frame and reads it back.
  std::vector<unsigned char> Capture() {
    window->Draw();
    return ReadFramebuffer(window->pixelWidth(), window->pixelHeight());
  }

  TempDataFolder folder;
  engine::Engine engine;
  std::unique_ptr<GameWindow> window;
};

}  // namespace backend::testing
