#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/golden_check.h"
#include "platform/scene/scene_loader.h"

namespace backend {
namespace {

using testing::Compare;
using testing::Difference;

class GoldenImageTest : public testing::GoldenWindowTest {
 protected:
  std::vector<unsigned char> RenderFixture() {
    engine::SceneLoader::LoadScene(engine, std::string(VILLAGE_FIXTURES_DIR) + "/render/golden_scene.json");
    window->RunFixedFrames(20);
    return Capture();
  }
};

TEST_F(GoldenImageTest, FixtureSceneLooksAsRecorded) {
  testing::ExpectLooksAsRecorded(*window, RenderFixture(), "golden_scene");
}

TEST_F(GoldenImageTest, ComparisonNoticesAMissingObject) {
  std::vector<unsigned char> full = RenderFixture();
  engine.scene().Find("Crate")->SetActive(false);
  std::vector<unsigned char> withoutCrate = Capture();
  Difference difference = Compare(full, withoutCrate);
  EXPECT_GT(difference.clearlyDifferentShare, testing::kClearlyDifferentTolerance)
      << "hiding one box must fail the comparison";
}

TEST_F(GoldenImageTest, UiIsDrawnOverTheWorldAtItsScreenPlace) {
  std::vector<unsigned char> pixels = RenderFixture();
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
