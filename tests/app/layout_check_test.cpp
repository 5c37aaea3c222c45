// The layout check on real play, and on small faults put into the village: a short stretch of the
// guidance-following bot at a portrait and a landscape size leaves no finding, the interface fits
// portrait and landscape windows and the goal marker keeps off a label put where it hangs, while an
// unknown model, an unknown shader, missing pictures, a bare block, guidance switched off, a canvas
// scaled by width in a landscape window, a label over the hero and a marker left over a label are each
// found.
#include "app/layout_check.h"

#include <gtest/gtest.h>

#include <string>

#include "backend/render/frame_builder.h"
#include "guidance/first_minute_hand.h"
#include "guidance/goal_guide.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/body_keep_out.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "play/autoplay_run.h"
#include "support/sanitizer.h"
#include "support/temp_data_folder.h"
#include "village/player.h"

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

// Portrait windows keep the scale they always had; landscape ones scale the interface by height, so
// it covers the same share of the screen. Scaled by width (the rule for narrow screens) a landscape
// window's top bar takes a quarter of the screen, which the check reports.
TEST_F(LayoutCheckTest, TheInterfaceFitsPortraitAndLandscapeWindows) {
  struct Case {
    int width, height;
    float scale;  // of the main interface canvas
  };
  const Case cases[] = {
      {540, 960, 0.5f}, {720, 1280, 720 / 1080.0f}, {900, 700, 700 / 1920.0f}, {1280, 720, 720 / 1920.0f}};
  auto interfaceFindings = [&](const app::LayoutCheck& check) {
    std::vector<std::string> found;
    for (const app::LayoutFinding& finding : check.findings())
      if (finding.kind.starts_with("interface")) found.push_back(finding.kind + ": " + finding.what);
    return found;
  };
  auto sample = [&]() {
    auto check = std::make_unique<app::LayoutCheck>(*engine_);
    for (int i = 0; i < 40; ++i) {
      engine_->RunFrames(1);
      check->AfterFrame();
    }
    return check;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Load(c.width, c.height);
    engine::Engine::CurrentScope current(*engine_);
    engine_->RunFrames(2);
    EXPECT_NEAR(engine_->scene().Find("UI")->GetComponent<engine::Canvas>()->scaleFactor(), c.scale, 1e-5);
    EXPECT_EQ(interfaceFindings(*sample()), std::vector<std::string>{});
    TearDown();
  }
  Load(900, 700);
  engine::Engine::CurrentScope current(*engine_);
  for (engine::CanvasScaler* scaler : engine_->scene().FindObjectsOfType<engine::CanvasScaler>())
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
  engine_->RunFrames(2);
  EXPECT_TRUE(Found(*sample(), "interface too large", "interface"));
}

TEST_F(LayoutCheckTest, FindsStandInsFallbackMaterialsABareBlockAndAFrameWithoutGuidance) {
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
  engine::GameObject& glow = scene.CreateGameObject("GlowingBarrel");
  auto& glowing = glow.AddComponent<engine::MeshRenderer>();
  glowing.mesh = "box";
  glowing.material.shader = "Glow";
  scene.CreateGameObject("Sign").AddComponent<engine::SpriteRenderer>().sprite = "signs/NoSuchPicture";
  engine::GameObject& badge = scene.CreateGameObject("Badge", &scene.Find("UI/TopBar")->transform());
  badge.AddComponent<engine::Image>().sprite = "icons/NoSuchIcon";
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
  EXPECT_TRUE(Found(check, "fallback material", "GlowingBarrel: shader \"Glow\" unknown"));
  EXPECT_TRUE(Found(check, "fallback material", "Sign: sprite \"signs/NoSuchPicture\" missing"));
  EXPECT_TRUE(Found(check, "fallback material", "UI/TopBar/Badge: sprite \"icons/NoSuchIcon\" missing"));
  EXPECT_FALSE(Found(check, "fallback material", "RedBlock")) << "a plain colour is no fallback";
  EXPECT_TRUE(Found(check, "no guidance", ""));
}

// A sign's price hangs where the hero's head is when he stands under it; a tag on the hero himself
// is his own. The renderer moves the price off him (and keeps it drawn); with his keep-out switched
// off it stays over his head and the check says so, naming the sign and not the tag.
TEST_F(LayoutCheckTest, APriceOverTheHerosHeadIsMovedOffHimOrFound) {
  Load(540, 960);
  engine::Engine::CurrentScope current(*engine_);
  engine::Scene& scene = engine_->scene();
  engine_->RunFrames(2);
  Player& player = *scene.FindObjectOfType<Player>();
  auto& keepOut = *player.gameObject().GetComponent<engine::BodyKeepOut>();
  engine::GameObject& sign = scene.CreateGameObject("PriceSign");
  sign.AddComponent<engine::TextLabel>().SetText("22");
  sign.transform().SetPosition(player.transform().position() + engine::Vector3(0, 1.5f, 0));
  engine::GameObject& tag = scene.CreateGameObject("OwnTag", &player.transform());
  tag.AddComponent<engine::TextLabel>().SetText("Lv 2");
  tag.transform().SetPosition(player.transform().position() + engine::Vector3(0, 1.0f, 0));
  engine_->RunFrames(30);  // the camera settles on the hero

  const engine::Rect hero = *keepOut.ScreenRect(*engine::Camera::main());
  backend::FrameBuilder builder(backend::FontAtlas::Default());
  backend::DrawList list;
  builder.Build(*engine_, list);
  auto drawn = [&](const engine::GameObject& object) -> const engine::Rect* {
    for (const backend::DrawnLabel& label : list.labels)
      if (label.object == &object) return &label.screen;
    return nullptr;
  };
  auto overlaps = [&](const engine::Rect& a) {
    return a.xMin() < hero.xMax() && hero.xMin() < a.xMax() && a.yMin() < hero.yMax() &&
           hero.yMin() < a.yMax();
  };
  ASSERT_TRUE(drawn(sign) && drawn(tag));
  EXPECT_FALSE(overlaps(*drawn(sign)));
  EXPECT_TRUE(overlaps(*drawn(tag)));
  app::LayoutCheck check(*engine_);
  for (int i = 0; i < 60; ++i) {
    engine_->RunFrames(1);
    check.AfterFrame();
  }
  EXPECT_FALSE(Found(check, "over the hero", ""));

  keepOut.SetEnabled(false);
  builder.Build(*engine_, list);
  ASSERT_TRUE(drawn(sign));
  EXPECT_TRUE(overlaps(*drawn(sign)));
  for (int i = 0; i < 60; ++i) {
    engine_->RunFrames(1);
    check.AfterFrame();
  }
  EXPECT_TRUE(Found(check, "over the hero", "PriceSign"));
  EXPECT_FALSE(Found(check, "over the hero", "OwnTag"));
}

// A label put right where the marker hangs: the guide alone (labels not kept off the marker) moves
// the marker off it, so the check finds nothing; with the guide stopped the marker left over the
// label is found.
TEST_F(LayoutCheckTest, TheMarkerKeepsOffALabelWhereItHangsAndOneLeftOverALabelIsFound) {
  Load(540, 960);
  engine::Engine::CurrentScope current(*engine_);
  engine::Scene& scene = engine_->scene();
  GoalGuide& guide = *scene.FindObjectOfType<GoalGuide>();
  play::AutoplayRun run(*engine_, 2.0, /*followGuidance=*/true);
  while (!run.Finished() && !(guide.markerShown() && guide.goal() && engine_->clock().time > 5)) {
    run.BeforeFrame();
    engine_->Frame(1.0f / 60.0f);
  }
  ASSERT_TRUE(guide.markerShown());
  engine::GameObject& object = scene.CreateGameObject("InTheWay");
  auto& label = object.AddComponent<engine::TextLabel>();
  label.text = "888";
  label.fontSize = 6;
  auto putOnMarker = [&] { object.transform().SetPosition(guide.marker->position()); };
  putOnMarker();

  auto sample = [&](bool followMarker) {
    auto check = std::make_unique<app::LayoutCheck>(*engine_);
    for (int i = 0; i < 60; ++i) {
      engine_->RunFrames(1);
      if (followMarker) putOnMarker();
      check->AfterFrame();
    }
    return check;
  };
  // The guide alone (labels not kept off the marker) moves the marker off the label.
  engine::BodyKeepOut& keepOff =
      *guide.marker->gameObject().GetComponentInChildren<engine::BodyKeepOut>(true);
  keepOff.SetEnabled(false);
  const auto guided = sample(false);
  EXPECT_TRUE(guide.markerShown());
  EXPECT_FALSE(Found(*guided, "marker over a label", "InTheWay"));

  // With the guide stopped, the marker left over the label is found.
  guide.SetEnabled(false);
  EXPECT_TRUE(Found(*sample(true), "marker over a label", "InTheWay"));
}

}  // namespace
