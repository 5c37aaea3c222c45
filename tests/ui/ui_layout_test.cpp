/*
 * Checks the canvas scaler's arithmetic by itself, then whole layouts built through a UiScene,
 * whose engine, canvas and element helpers the layout tests share. Positions are compared in
 * screen pixels while sizes and anchored positions are in canvas units, so the canvas scale factor
 * links the two. Tests that change something after creating an element run a frame before they
 * read the layout back.
 */
#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiScene;

// Each axis gives a ratio of screen to reference, and match blends the two. For 1080x2400 against
// 1080x1920 the width ratio is 1 and the height ratio 2400 / 1920 = 1.25, so match 0 expects 1 and
// match 1 expects 1.25. At 1440x2560 both ratios are 4/3, so the blend cannot change the result.
TEST(CanvasScalerTest, ScaleFactorForScreensAndMatchModes) {
  struct Case {
    Vector2 screen;
    Vector2 reference;
    float match;
    float expected;
  };
  const Case cases[] = {
      {{1080, 1920}, {1080, 1920}, 0, 1},
      {{540, 960}, {1080, 1920}, 1, 0.5f},
      {{1080, 2400}, {1080, 1920}, 0, 1},
      {{1080, 2400}, {1080, 1920}, 1, 1.25f},
      {{1440, 2560}, {1080, 1920}, 0.5f, 4.0f / 3.0f},
      // Half way in log space between 1 (width) and 2 (height).
      {{1080, 3840}, {1080, 1920}, 0.5f, std::sqrt(2.0f)},
  };
  CanvasScaler scaler;
  scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
  for (const Case& c : cases) {
    scaler.referenceResolution = c.reference;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

// The canvas keeps its size in units, 540 / 0.5 = 1080 by 960 / 0.5 = 1920, while its transform
// sits at the screen's centre in pixels.
TEST(UiLayoutTest, RootCanvasCoversTheScreenInPixels) {
  UiScene ui(540, 960);
  ui.engine.RunFrames(1);
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(ui.canvas->size(), Vector2(1080, 1920));
  EXPECT_EQ(ui.canvas->transform().position(), Vector3(270, 480, 0));
}

TEST(UiLayoutTest, AnchorsPlaceElementsInScreenPixels) {
  struct Case {
    Vector2 anchor;
    Vector2 position;
    Vector2 expectedScreen;
  };
  // The anchor is a fraction of the screen and the position an offset in units, halved here by the
  // 0.5 scale. Anchor {0, 1} with {100, -100} gives x = 0 + 50 and y = 960 - 50 = 910.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0, 0}, {270, 480}},
      {{0, 1}, {100, -100}, {50, 910}},
      {{1, 0}, {-40, 40}, {520, 20}},
      {{0.5f, 1}, {0, -200}, {270, 860}},
  };
  UiScene ui(540, 960);
  for (const Case& c : cases) {
    UITransform& rect = ui.Element("Item", c.anchor, c.position, {100, 100});
    Vector3 world = rect.transform().position();
    EXPECT_NEAR(world.x, c.expectedScreen.x, 1e-3);
    EXPECT_NEAR(world.y, c.expectedScreen.y, 1e-3);
  }
}

TEST(UiLayoutTest, StretchedElementFollowsItsParentAndSizeDelta) {
  UiScene ui;
  UITransform& panel = ui.Element("Panel", {0.5f, 0.5f}, {0, 0}, {600, 400});
  UITransform& fill = ui.Element("Fill", {0, 0}, {0, 0}, {-20, -20}, &panel.transform());
  // With the anchors spread over the whole parent, the size delta is added to the parent's size
  // instead of being the size: 600 - 20 = 580 and 400 - 20 = 380.
  fill.anchorMax = {1, 1};
  ui.engine.RunFrames(1);
  EXPECT_EQ(fill.size(), Vector2(580, 380));
  Rect screen = fill.screenRect();
  EXPECT_NEAR(screen.x, 540 - 290, 1e-3);
  EXPECT_NEAR(screen.width, 580, 1e-3);
}

TEST(UiLayoutTest, DirectMovesAreKeptAndAnchoredPositionFollowsThem) {
  UiScene ui;
  UITransform& rect = ui.Element("Cursor", {0.5f, 0.5f}, {0, 0}, {50, 50});
  // Moves the transform behind the layout's back. The frame that follows must not pull it back to
  // the anchor at (540, 960); the anchored position becomes the difference, (160, 40).
  rect.transform().SetPosition({700, 1000, 0});
  ui.engine.RunFrames(1);
  EXPECT_EQ(rect.transform().position(), Vector3(700, 1000, 0));
  EXPECT_NEAR(rect.GetAnchoredPosition().x, 160, 1e-3);
  EXPECT_NEAR(rect.GetAnchoredPosition().y, 40, 1e-3);
}

TEST(UiLayoutTest, AnchoredPositionKeepsElementsInPlaceAcrossAResize) {
  UiScene ui;
  UITransform& corner = ui.Element("Corner", {1, 1}, {-50, -50}, {100, 100});
  // The resize comes after the element was placed, so the frame below has to lay it out again from
  // its anchored position rather than keep the old pixels.
  Screen::SetResolution(1080, 2400);
  ui.engine.RunFrames(1);
  // Matching height: 1.25 pixels per unit, so the 50-unit margin is 62.5 pixels.
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 1.25f);
  EXPECT_NEAR(corner.transform().position().x, 1080 - 62.5f, 1e-3);
  EXPECT_NEAR(corner.transform().position().y, 2400 - 62.5f, 1e-3);
}

TEST(UiLayoutTest, SliderClampsAndMovesItsFill) {
  UiScene ui;
  GameObject& bar = ui.Element("Gauge", {0.5f, 0.5f}, {0, 0}, {400, 40}).gameObject();
  Slider& slider = bar.AddComponent<Slider>();
  UITransform& fill = ui.Element("Fill", {0, 0}, {0, 0}, {0, 0}, &bar.transform());
  // Connected before the first SetValue, so that each set can resize the fill. The fill starts
  // with zero width, and 0.46 of the 400-unit bar must make it 184 wide.
  slider.fillRect.Reset(&fill);
  struct Case {
    float set;
    float expected;
  };
  for (Case c : {Case{0.46f, 0.46f}, Case{1.05f, 1}, Case{-0.2f, 0}, Case{1, 1}}) {
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set;
    EXPECT_NEAR(fill.size().x, 400 * c.expected, 1e-3) << c.set;
  }
  slider.minValue = 0;
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  // Whole numbers round to the nearest, so 3.6 becomes 4, and the normalized value follows the
  // rounded one: 4 / 10 = 0.4.
  slider.SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider.value(), 4);
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.4f);
}

TEST(UiLayoutTest, ImageFillAmountIsClampedAndNativeSizeComesFromTheSprite) {
  UiScene ui;
  Image& image = ui.ImageElement("Icon", {0.5f, 0.5f}, {0, 0}, {10, 10});
  image.SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
  image.SetFillAmount(-1);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0);
  // The expected native size comes from this entry. It differs from the 10x10 the image was made
  // with, so an image left unresized would fail.
  SpriteLibrary::Register("test/Pixel64x32", {64, 32});
  image.sprite = Sprite("test/Pixel64x32");
  image.SetNativeSize();
  EXPECT_EQ(image.rectTransform().size(), Vector2(64, 32));
}

TEST(UiLayoutTest, DrawOrderFollowsTheHierarchyAndSkipsHiddenElements) {
  UiScene ui;
  Image& back = ui.ImageElement("Back", {0.5f, 0.5f}, {0, 0}, {10, 10});
  Image& hidden = ui.ImageElement("Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
  Image& front = ui.ImageElement("Front", {0.5f, 0.5f}, {0, 0}, {10, 10});
  hidden.SetEnabled(false);
  auto order = ui.engine.System<UISystem>().GraphicsInDrawOrder(*ui.canvas);
  // Stops the test before the indexing below when the count is wrong.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], &back);
  EXPECT_EQ(order[1], &front);
}

}  // namespace
}  // namespace engine
