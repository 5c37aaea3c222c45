/*
 * Builds small scenes at chosen screen sizes and safe areas, lets the fitting component run on
 * them, and compares the camera, canvas scaler and top panel with worked values. Most tests call
 * Build and then FitWith, which activates the fitter and keeps the panel's earlier height and top
 * edge as a baseline. The last scene-based check loads a similar arrangement from JSON, with the
 * fitter listed first, to cover creation order. Screen size, safe area and frame rate are static
 * state, so tests set what they depend on before the objects appear.
 */
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_transform.h"
#include "shell/responsive_aspect.h"
#include "shell/safe_area.h"
#include "shell/safe_area_adjuster.h"

namespace {

using APP::Scripts::Common::ResponsiveAspect;
using APP::Scripts::Utils::SafeArea;
using APP::Scripts::Utils::SafeAreaAdjuster;
using engine::Vector2;

// A camera, a canvas scaled from a 1080 × 1920 reference matching height, and a top panel marked as
// the safe area. The fitting component is added last, as the scene would create it.
class ScreenFittingTest : public ::testing::Test {
 protected:
  // The safe area is given in pixels as x, y, width and height, with y counted from the bottom. On
  // a 2400 pixel high screen, Rect(0, 96, 1080, 2304) leaves 96 pixels outside at the bottom and
  // none at the top.
  void Build(int width, int height, engine::Rect safeArea) {
    engine::Screen::SetResolution(width, height);
    engine::Screen::SetSafeArea(safeArea);
    auto& cameraObject = engine.scene().CreateGameObject("Main Camera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    auto& canvasObject = engine.scene().CreateGameObject("Canvas");
    scaler = &canvasObject.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    // Matching height makes the scale height / 1920, so 540 × 960 gives 0.5.
    scaler->matchWidthOrHeight = 1;
    canvasObject.AddComponent<engine::Canvas>();
    auto& panelObject = engine.scene().CreateGameObject("TopPanel", &canvasObject.transform());
    panel = &panelObject.AddComponent<engine::UITransform>();
    // Both anchors lie on the parent's top edge and span its width, so sizeDelta.x adds to the
    // stretched width while sizeDelta.y is the full height. With the pivot at the top, the panel's
    // position is its top edge.
    panel->anchorMin = {0, 1};
    panel->anchorMax = {1, 1};
    panel->pivot = {0.5f, 1};
    panel->sizeDelta = {0, 200};
    safe = &panelObject.AddComponent<SafeArea>();
  }
  // Leaving a reference out keeps that field of the fitter empty, which is how the tests exercise
  // partial wiring. Build must have run first, because panel is read whatever the arguments are.
  ResponsiveAspect& FitWith(bool withCamera, bool withScaler, bool withPanel) {
    auto& object = engine.scene().CreateGameObject("ResponsiveAspect");
    // The object stays inactive while its references are filled in, so the fitter does not start
    // with empty ones.
    object.SetActive(false);
    auto& fitter = object.AddComponent<ResponsiveAspect>();
    if (withCamera) fitter.mainCamera.Reset(camera);
    if (withScaler) fitter.canvasScaler.Reset(scaler);
    if (withPanel) fitter.safeArea.Reset(safe);
    panelHeightBefore = panel->sizeDelta.y;
    // No frame has run since Build, so the layout is brought up to date before the top edge is
    // read as the baseline.
    panel->RefreshLayoutFromRoot();
    panelYBefore = panel->transform().position().y;
    // The fitter does its work during this call: callers check the results straight away without
    // running a frame.
    object.SetActive(true);
    return fitter;
  }

  engine::Engine engine;
  // These pointers do not own anything. Clearing the scene leaves them stale until Build fills
  // them again.
  engine::Camera* camera = nullptr;
  engine::CanvasScaler* scaler = nullptr;
  engine::UITransform* panel = nullptr;
  SafeArea* safe = nullptr;
  float panelHeightBefore = 0;
  float panelYBefore = 0;
};

TEST_F(ScreenFittingTest, NarrowScreensWidenTheViewAndMatchWidth) {
  struct Case {
    int width, height;
    float expectedFieldOfView;
    float expectedMatch;
  };
  // The limit is 9 / 16 = 0.5625. Below it the field of view grows by 0.5625 / aspect and the
  // match turns to width: 1080 × 2400 is 0.45, so 60 × 1.25 = 75, and 1080 × 2340 gives 73.125.
  const Case cases[] = {
      {1080, 1920, 60, 1},  // exactly 9:16: as authored
      {1440, 2560, 60, 1},  // 9:16 at another size
      {1200, 1920, 60, 1},  // wider than 9:16
      {1080, 2400, 75, 0},  // 0.45
      {1080, 2340, 60 * 0.5625f / (1080.0f / 2340.0f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.scene().Clear();
    Build(c.width, c.height, engine::Rect(0, 0, float(c.width), float(c.height)));
    FitWith(true, true, true);
    EXPECT_NEAR(camera->fieldOfView, c.expectedFieldOfView, 1e-3);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.expectedMatch);
  }
}

TEST_F(ScreenFittingTest, CapsTheFrameRateAt60) {
  // The rate is static, so it is first set to another value; otherwise a 60 left by an earlier
  // test would pass.
  engine::Application::SetTargetFrameRate(-1);
  Build(1080, 1920, engine::Rect(0, 0, 1080, 1920));
  FitWith(true, true, true);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

// The panel grows by the padding (user-interface units) and moves down by the padding times the canvas
// scale (pixels). Screens narrower than 9:16 match width, so 1080 wide is scale 1; 540 × 960 matches
// height at half scale.
TEST_F(ScreenFittingTest, SafeAreaPaddingGrowsAndLowersThePanel) {
  struct Case {
    int width, height;
    float safeBelow, safeAbove;  // pixels outside the safe area at the bottom and the top
    float expectedPadding, expectedMovePixels;
  };
  // Padding is the larger strip times 1920 / height: 96 × 1920 / 2400 = 76.8 units, and 40 × 1920
  // / 960 = 80 units. The move is that padding times the canvas scale after fitting, so 80 units
  // at half scale are 40 pixels.
  const Case cases[] = {
      {1440, 2560, 0, 0, 0, 0},           {1080, 2400, 96, 0, 76.8f, 76.8f},
      {1080, 2400, 0, 96, 76.8f, 76.8f},   // a notch at the top counts too
      {1080, 2400, 40, 96, 76.8f, 76.8f},  // the larger strip decides
      {1080, 1920, 96, 0, 96, 96},         // canvas scale 1: units and pixels agree
      {540, 960, 0, 40, 80, 40},           // the default window: half scale
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " high, below " + std::to_string(c.safeBelow) + ", above " +
                 std::to_string(c.safeAbove));
    engine.scene().Clear();
    Build(c.width, c.height,
          engine::Rect(0, c.safeBelow, float(c.width), float(c.height) - c.safeBelow - c.safeAbove));
    EXPECT_NEAR(SafeAreaAdjuster(*scaler).safeAreaTopPadding(), c.expectedPadding, 1e-4);
    FitWith(true, true, true);
    EXPECT_NEAR(panel->sizeDelta.y - panelHeightBefore, c.expectedPadding, 1e-4);
    EXPECT_NEAR(panelYBefore - panel->transform().position().y, c.expectedMovePixels, 1e-3);
    EXPECT_NEAR(panel->sizeDelta.x, 0, 1e-6) << "width unchanged";
    // Running frames after the first check catches a shift that would last only until the next
    // layout pass.
    engine.RunFrames(2);
    EXPECT_NEAR(panelYBefore - panel->transform().position().y, c.expectedMovePixels, 1e-3)
        << "the layout keeps the lowered panel";
  }
}

TEST_F(ScreenFittingTest, MissingReferencesAreTolerated) {
  Build(1080, 2400, engine::Rect(0, 96, 1080, 2304));
  // The capture must exist before FitWith, since the message is written while the fitter is being
  // activated.
  engine::LogCapture log;
  FitWith(false, false, false);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
  EXPECT_FLOAT_EQ(panel->sizeDelta.y, panelHeightBefore);
  EXPECT_TRUE(log.Contains("ResponsiveAspect.canvasScaler"));
  engine.scene().Clear();
  Build(1080, 2400, engine::Rect(0, 96, 1080, 2304));
  // Without a panel the camera is still fitted, 60 to 75, so one missing reference does not stop
  // the rest.
  FitWith(true, true, false);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
  EXPECT_FLOAT_EQ(panel->sizeDelta.y, panelHeightBefore);
}

TEST_F(ScreenFittingTest, AdjusterLeavesObjectsWithoutARectangleAlone) {
  Build(1080, 2400, engine::Rect(0, 96, 1080, 2304));
  SafeAreaAdjuster adjuster(*scaler);
  auto& plain = engine.scene().CreateGameObject("Plain");
  plain.transform().SetPosition({1, 2, 3});
  // This object has a plain transform and no UITransform, so both calls must return without moving
  // it.
  adjuster.StretchSize(&plain.transform());
  adjuster.AddOffsetPosition(&plain.transform());
  EXPECT_EQ(plain.transform().position(), engine::Vector3(1, 2, 3));
  adjuster.StretchSize(&panel->transform());
  EXPECT_NEAR(panel->sizeDelta.y, 200 + 76.8f, 1e-4) << "the transform form reaches the rectangle";
}

// The fitting runs at creation, before the canvas has woken and placed itself over the screen.
TEST(ScreenFittingSceneTest, FittingAuthoredBeforeTheCanvasStillLowersThePanel) {
  struct Case {
    int width, height;
    engine::Rect safeArea;
    // The height is in canvas units, while the top edge is in pixels from the bottom of the
    // screen.
    float panelHeight, panelTop, fieldOfView;
  };
  const Case cases[] = {
      // Width matched: one unit per pixel, so the top edge sits 76.8 pixels below the screen's.
      {1080, 2400, engine::Rect(0, 96, 1080, 2304), 276.8f, 2400 - 76.8f, 75},
      // Height matched at half scale: a 40 pixel notch is 80 units, and the edge moves 40 pixels.
      {540, 960, engine::Rect(0, 0, 540, 920), 280, 920, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Engine engine;
    engine::Screen::SetResolution(c.width, c.height);
    engine::Screen::SetSafeArea(c.safeArea);
    // The fitter is the first root and names its targets by path, although they come later in the
    // text. Its references therefore have to be resolved after the whole scene has been read.
    engine::Json scene = engine::Json::parse(R"({"roots": [
      {"name": "Fitting", "components": [{"type": "ResponsiveAspect", "mainCamera": "Main Camera",
        "canvasScaler": "Canvas", "safeArea": "Canvas/TopPanel"}]},
      {"name": "Main Camera", "components": [{"type": "Camera", "fieldOfView": 60}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": 1,
        "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
       "children": [{"name": "TopPanel", "components": [{"type": "UITransform", "anchorMin": [0, 1],
         "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 200]}, {"type": "SafeArea"}]}]}]})");
    engine::SceneLoader::LoadSceneJson(engine, scene, "fitting.json");
    engine.RunFrames(2);
    auto* panel = engine.scene().Find("Canvas/TopPanel")->GetComponent<engine::UITransform>();
    EXPECT_NEAR(panel->sizeDelta.y, c.panelHeight, 1e-3);
    EXPECT_NEAR(panel->transform().position().y, c.panelTop, 1e-3);
    EXPECT_FLOAT_EQ(engine.scene().Find("Main Camera")->GetComponent<engine::Camera>()->fieldOfView,
                    c.fieldOfView);
  }
}

// FitWith is not called and no frame runs, so the rectangle must be found as the component is
// added. That relies on Build adding the UITransform before the SafeArea.
TEST_F(ScreenFittingTest, SafeAreaFindsItsRectangleAtCreation) {
  Build(1080, 1920, engine::Rect(0, 0, 1080, 1920));
  EXPECT_EQ(safe->rectTransform(), panel);
}

}  // namespace
