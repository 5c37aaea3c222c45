// The layout check on real play, and on small faults put into the village: a short stretch of the
// guidance-following bot at a portrait and a landscape size leaves no finding, while an unknown
// model, a bare block and guidance switched off are each found.
#include "app/layout_check.h"

#include <gtest/gtest.h>

#include <string>

#include "guidance/first_minute_hand.h"
#include "guidance/goal_guide.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/screen.h"
#include "play/autoplay_run.h"
#include "support/sanitizer.h"
#include "support/temp_data_folder.h"

namespace {

using testsupport::kSanitized;

class LayoutCheckTest : public testing::Test {
 protected:
  void Load(int width, int height) {
    engine::EngineOptions options;
    options.seed = 4;
    engine_ = std::make_unique<engine::Engine>(options);
    engine::SceneLoader::LoadScene(*engine_, engine::Resources::AssetsDir() + "/scenes/village.json");
    engine::Engine::CurrentScope current(*engine_);
    engine::Screen::SetResolution(width, height);
  }
  void TearDown() override {
    if (engine_) engine_->StopApplication();
    engine_.reset();
    engine::attribution::AttributionSdk::ResetDefault();
  }
  bool Found(const app::LayoutCheck& check, const std::string& kind, const std::string& what) {
    for (const app::LayoutFinding& finding : check.findings())
      if (finding.kind == kind && finding.what.find(what) != std::string::npos) return true;
    return false;
  }

  TempDataFolder data_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(LayoutCheckTest, AShortStretchOfGuidedPlayHasNoFinding) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{900, 700}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    Load(width, height);
    play::AutoplayRun run(*engine_, kSanitized ? 0.4 : 1.5, /*followGuidance=*/true);
    app::LayoutCheck check(*engine_);
    while (!run.Finished()) {
      run.BeforeFrame();
      engine_->Frame(1.0f / 60.0f);
      check.AfterFrame();
    }
    EXPECT_GE(check.framesChecked(), kSanitized ? 40 : 150);
    for (const app::LayoutFinding& finding : check.findings())
      ADD_FAILURE() << finding.firstSeconds << " s " << finding.kind << ": " << finding.what;
    TearDown();
  }
}

TEST_F(LayoutCheckTest, FindsAStandInModelABareBlockAndAFrameWithoutGuidance) {
  Load(540, 960);
  engine::Engine::CurrentScope current(*engine_);
  engine::Scene& scene = engine_->scene();
  engine_->RunFrames(2);
  app::LayoutCheck check(*engine_);
  for (int i = 0; i < 90; ++i) {
    engine_->RunFrames(1);
    check.AfterFrame();
  }
  EXPECT_TRUE(check.findings().empty()) << check.findings().front().kind;

  engine::GameObject& odd = scene.CreateGameObject("OddModel");
  odd.AddComponent<engine::MeshRenderer>().mesh = "no such model";
  engine::GameObject& block = scene.CreateGameObject("RedBlock");
  block.AddComponent<engine::MeshRenderer>().mesh = "box";
  block.transform().SetLocalScale(engine::Vector3(2));
  // Something can be done at the start (the first circle), but nothing shows it.
  GoalGuide& guide = *scene.FindObjectOfType<GoalGuide>();
  guide.SetEnabled(false);
  guide.arrow->gameObject().SetActive(false);
  guide.marker->gameObject().SetActive(false);
  FirstMinuteHand& hand = *scene.FindObjectOfType<FirstMinuteHand>();
  hand.SetEnabled(false);
  hand.hand->gameObject().SetActive(false);
  hand.caption->gameObject().SetActive(false);
  for (int i = 0; i < 90; ++i) {
    engine_->RunFrames(1);
    check.AfterFrame();
  }
  EXPECT_TRUE(Found(check, "stand-in model", "OddModel"));
  EXPECT_TRUE(Found(check, "placeholder block", "RedBlock"));
  EXPECT_TRUE(Found(check, "no guidance", ""));
}

}  // namespace
