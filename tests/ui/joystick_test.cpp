/*
 * Checks how a floating joystick turns pointer drags and keys into axis values between -1 and 1.
 * The fixture builds the joystick by hand under a test canvas, and its pointer helper feeds one
 * input change and runs one frame. The tests then read the values, the knob position and whether
 * the background is shown. Input has to be fed before the frame that is to react to it. The last
 * test skips the fixture and loads a packaged template instead.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/scene/scene_loader.h"
#include "ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiScene;

// A floating joystick over the whole screen: background 200 units wide (radius 100), knob inside.
class JoystickTest : public ::testing::Test {
 protected:
  // Stretches the area over the whole canvas by moving only its upper anchor to (1, 1) with a size
  // of zero. Its alpha is 0, yet it must still receive presses. The frame at the end lets the
  // joystick start with its references set; the first test expects the background to be hidden by
  // then.
  void SetUp() override {
    Image& area = ui.ImageElement("Joystick", {0, 0}, {0, 0}, {0, 0});
    area.rectTransform().anchorMax = {1, 1};
    area.color.a = 0;
    joystick = &area.gameObject().AddComponent<Joystick>();
    UITransform& background = ui.Element("Background", {0.5f, 0.5f}, {0, 0}, {200, 200}, &area.transform());
    UITransform& knob = ui.Element("Handle", {0.5f, 0.5f}, {0, 0}, {80, 80}, &background.transform());
    joystick->background.Reset(&background);
    joystick->handle.Reset(&knob);
    joystick->deadZone = 0.1f;
    ui.engine.RunFrames(1);
  }
  // Button 1 presses, 0 releases and -1 leaves the button as it is, which makes a move or a drag.
  // Each call runs its own frame, so the joystick sees the steps one by one.
  void Pointer(Vector2 at, int button = -1) {
    Input::FeedPointerPosition(at);
    if (button >= 0) Input::FeedPointerButton(0, button == 1);
    ui.engine.RunFrames(1);
  }
  UiScene ui;  // 1080 × 1920 at scale 1: one unit is one pixel
  Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, BackgroundAppearsWhereTheFingerGoesDown) {
  EXPECT_FALSE(joystick->background->gameObject().activeSelf());
  Pointer({300, 500}, 1);
  EXPECT_TRUE(joystick->background->gameObject().activeSelf());
  EXPECT_EQ(Vector2(joystick->background->transform().position()), Vector2(300, 500));
  EXPECT_FLOAT_EQ(joystick->Horizontal(), 0);
}

TEST_F(JoystickTest, DragValuesDeadZoneAndClamp) {
  struct Case {
    Vector2 offset;
    Vector2 expected;
  };
  // Offsets are divided by the radius of 100. (8, 0) has length 0.08, under the dead zone of 0.1,
  // and gives zero. (300, 400) has length 5 and is cut to (0.6, 0.8), keeping its direction.
  // Values past the dead zone are not rescaled: 50 units still give 0.5.
  const Case cases[] = {
      {{50, 0}, {0.5f, 0}},       {{0, -80}, {0, -0.8f}},
      {{30, 40}, {0.3f, 0.4f}},   {{8, 0}, {0, 0}},  // inside the dead zone
      {{300, 400}, {0.6f, 0.8f}},                    // beyond the radius: clamped to length 1
  };
  for (const Case& c : cases) {
    Pointer({500, 900}, 1);
    Pointer(Vector2(500, 900) + c.offset);
    EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-4) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-4) << c.offset.x << "," << c.offset.y;
    // Lets go so that the next case begins with a new press and a new centre.
    Pointer(Vector2(500, 900) + c.offset, 0);
  }
}

TEST_F(JoystickTest, KnobFollowsTheDragWithinTheRadius) {
  Pointer({500, 900}, 1);
  Pointer({560, 900});
  EXPECT_NEAR(joystick->handle->GetAnchoredPosition().x, 60, 1e-3);
  // 400 pixels from the press, so the knob must stop at the radius.
  Pointer({900, 900});
  EXPECT_NEAR(joystick->handle->GetAnchoredPosition().x, 100, 1e-3);
}

TEST_F(JoystickTest, ReleaseZeroesTheValuesAndHidesTheBackground) {
  Pointer({500, 900}, 1);
  Pointer({560, 900});
  Pointer({560, 900}, 0);
  EXPECT_FLOAT_EQ(joystick->Horizontal(), 0);
  EXPECT_FLOAT_EQ(joystick->Vertical(), 0);
  EXPECT_FALSE(joystick->isHeld());
  EXPECT_FALSE(joystick->background->gameObject().activeSelf());
  EXPECT_EQ(joystick->handle->GetAnchoredPosition(), Vector2(0));
}

TEST_F(JoystickTest, RadiusScalesWithTheCanvas) {
  Screen::SetResolution(540, 960);  // scale factor 0.5: the 100-unit radius is 50 pixels
  // The scaler needs a frame to apply the new resolution before the press. 25 pixels over a
  // 50-pixel radius then give 0.5; the unscaled radius would give 0.25.
  ui.engine.RunFrames(1);
  Pointer({200, 300}, 1);
  Pointer({225, 300});
  EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4);
}

TEST_F(JoystickTest, KeysGiveTheSameValuesWhenNoFingerIsDown) {
  struct Case {
    std::vector<KeyCode> keys;
    Vector2 expected;
  };
  // Two keys at right angles give (1, -1), which is brought to length 1, so each axis has
  // sqrt(0.5), about 0.707. Opposite keys cancel to zero.
  const float diagonal = std::sqrt(0.5f);
  const Case cases[] = {
      {{KeyCode::W}, {0, 1}},
      {{KeyCode::LeftArrow}, {-1, 0}},
      {{KeyCode::S, KeyCode::D}, {diagonal, -diagonal}},
      {{KeyCode::A, KeyCode::D}, {0, 0}},
  };
  for (const Case& c : cases) {
    for (KeyCode key : c.keys) Input::FeedKey(key, true);
    ui.engine.RunFrames(1);
    EXPECT_NEAR(joystick->Horizontal(), c.expected.x, 1e-4);
    EXPECT_NEAR(joystick->Vertical(), c.expected.y, 1e-4);
    for (KeyCode key : c.keys) Input::FeedKey(key, false);
    ui.engine.RunFrames(1);
  }
  // W alone would give +1. The finger is dragged 50 pixels down while it is held, so the sign
  // shows which source is used.
  Input::FeedKey(KeyCode::W, true);
  Pointer({500, 900}, 1);
  Pointer({500, 850});
  EXPECT_NEAR(joystick->Vertical(), -0.5f, 1e-4) << "a finger on the joystick wins over the keys";
}

TEST_F(JoystickTest, AxisOptionsAndSnapping) {
  joystick->axisOptions = AxisOptions::Horizontal;
  joystick->snapX = true;
  Pointer({500, 900}, 1);
  // The offset (30, 60) lies inside the radius. The horizontal option drops the 0.6, and snapping
  // lifts the 0.3 to a full 1.
  Pointer({530, 960});
  EXPECT_FLOAT_EQ(joystick->Horizontal(), 1);
  EXPECT_FLOAT_EQ(joystick->Vertical(), 0);
}

TEST(JoystickTemplateTest, PackagedJoystickTakesDragsOverTheWholeCanvas) {
  UiScene ui;
  GameObject& copy = ui.engine.scene().Instantiate(
      SceneLoader::LoadTemplate(ui.engine, "templates/joystick.json"), &ui.canvas->transform());
  auto* joystick = copy.GetComponent<Joystick>();
  ASSERT_NE(joystick, nullptr);
  ASSERT_NE(joystick->background.get(), nullptr);
  // The reference must lead to the copy's own child; one still pointing into the template would
  // move the wrong object.
  EXPECT_EQ(joystick->background->gameObject().transform().parent(), &copy.transform())
      << "references remapped";
  ui.engine.RunFrames(1);
  Input::FeedPointerPosition({900, 300});
  Input::FeedPointerButton(0, true);
  ui.engine.RunFrames(1);
  Input::FeedPointerPosition({900, 375});
  ui.engine.RunFrames(1);
  EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-4) << "75 pixels up over a 150-pixel radius";
  EXPECT_TRUE(joystick->background->gameObject().activeSelf());
}

}  // namespace
}  // namespace engine
