/*
 * Runs the cursor overlay on a real engine, feeding pointer and key input and checking after whole
 * frames what the overlay's objects show. The settings are read while the component is being
 * added, so a test writes the settings file first, then adds the cursor, then feeds input and runs
 * frames. Fed input stays in force until it is changed, and both it and the screen size are shared
 * state outside the cursor. Tests that loop over a table keep one engine and destroy each cursor
 * before the next is made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "promo/cursor.h"
#include "promo/image_ext.h"

namespace {

namespace fs = std::filesystem;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

// Packaged assets in a temporary folder, holding a "CursorSetting" made of the given JSON fields.
class CursorTest : public ::testing::Test {
 protected:
  // The assets variable has to point at the temporary folder before a cursor is added, or the
  // settings would be looked for elsewhere. The engine member already exists by this time.
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folder.
    folder = fs::temp_directory_path() / ("cursor_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const char* previous = std::getenv("VILLAGE_ASSETS_DIR");
    // Copied into a string because setenv may invalidate the pointer from getenv. An empty
    // optional means the variable was not set at all, which TearDown restores by unsetting it.
    savedAssets = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("VILLAGE_ASSETS_DIR", folder.c_str(), 1);
    engine::SpriteLibrary::Register("hand/Normal", {120, 160});
    engine::SpriteLibrary::Register("hand/Pressed", {120, 150});
    engine::SpriteLibrary::Register("hand/Ring", {200, 200});
    engine::SpriteLibrary::Register("CenterCircle", {64, 64});
    // Set anew for each test, since the resolution is static and one of the tests changes it.
    engine::Screen::SetResolution(1080, 1920);
  }
  void TearDown() override {
    if (savedAssets)
      ::setenv("VILLAGE_ASSETS_DIR", savedAssets->c_str(), 1);
    else
      ::unsetenv("VILLAGE_ASSETS_DIR");
    fs::remove_all(folder);
  }
  // Takes further JSON fields as raw text, without a leading comma. Each call overwrites the file,
  // and the temporary stream closes at the end of the statement, so the text is on disk before a
  // cursor reads it.
  void WriteSetting(const std::string& extraFields) {
    std::ofstream(folder / "CursorSetting.json")
        << R"({"normalHand": "hand/Normal", "tapedHand": "hand/Pressed", "tapedEffect": "hand/Ring")"
        << (extraFields.empty() ? "" : ", ") << extraFields << "}";
  }
  // The overlay is already built, or refused, when this returns; no frame is needed before asking
  // initialized().
  Cinema::Cursor& AddCursor() {
    return engine.scene().CreateGameObject("CursorViewer").AddComponent<Cinema::Cursor>();
  }
  void PointerAt(Vector2 at) { Input::FeedPointerPosition(at); }
  void Frames(int count) { engine.RunFrames(count, step); }
  // Needs a cursor that was initialized, as it follows the cursor object without a null check.
  Vector3 cursorPosition(const Cinema::Cursor& cursor) const {
    return cursor.cursorObject()->transform().position();
  }

  engine::Engine engine;
  // Seconds per frame. A test may change it before running frames to get a finer clock.
  float step = 1.0f / 60.0f;
  fs::path folder;
  std::optional<std::string> savedAssets;
};

// No settings file is written here. The pointer is still moved and pressed, so that the per-frame
// code has input it must ignore.
TEST_F(CursorTest, WithoutSettingsNoOverlayIsBuiltAndFramesDoNothing) {
  Cinema::Cursor& cursor = AddCursor();
  PointerAt({100, 100});
  Input::FeedPointerButton(0, true);
  Frames(3);
  EXPECT_FALSE(cursor.initialized());
  EXPECT_EQ(cursor.transform().childCount(), 0);
  EXPECT_EQ(cursor.gameObject().GetComponent<engine::Canvas>(), nullptr);
}

TEST_F(CursorTest, BuildsTheOverlayOnItsOwnObject) {
  WriteSetting("");
  Cinema::Cursor& cursor = AddCursor();
  ASSERT_TRUE(cursor.initialized());
  auto* canvas = cursor.gameObject().GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceOverlay);
  EXPECT_EQ(canvas->sortingOrder, 1000);
  ASSERT_EQ(cursor.transform().childCount(), 2);
  EXPECT_EQ(cursor.transform().GetChild(0)->gameObject().name, "Cusor");
  EXPECT_EQ(cursor.transform().GetChild(1)->gameObject().name, "CenterImage");
  auto* dot = cursor.dotObject()->GetComponent<engine::Image>();
  EXPECT_EQ(dot->sprite, engine::Sprite("CenterCircle"));
  EXPECT_EQ(dot->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(cursor.dotObject()->transform().localScale(), Vector3(0.1f));
  EXPECT_EQ(cursor.cursorImage()->sprite, engine::Sprite("hand/Normal"));
  // The picture takes the size its sprite was registered with in SetUp.
  EXPECT_EQ(cursor.cursorImage()->rectTransform().size(), Vector2(120, 160));
}

TEST_F(CursorTest, MissingNormalHandIsLoggedAndTheOverlayHasNoPicture) {
  // Written by hand because WriteSetting puts in a normal hand every time.
  std::ofstream(folder / "CursorSetting.json") << R"({"DisplayType": 0})";
  engine::LogCapture log;
  Cinema::Cursor& cursor = AddCursor();
  EXPECT_TRUE(cursor.initialized());
  EXPECT_TRUE(log.Contains("カーソル画像が設定されていないよ！"));
  EXPECT_EQ(cursor.cursorImage(), nullptr);
  PointerAt({10, 10});
  Frames(2);  // runs without a picture
}

TEST_F(CursorTest, BrokenSettingsAreLoggedWithTheFileAndField) {
  // The text "fast" stands where a number is expected. One bad field is enough to leave the whole
  // overlay unbuilt, although the hand's sprite is given.
  std::ofstream(folder / "CursorSetting.json") << R"({"normalHand": "hand/Normal", "smooth": "fast"})";
  // The capture has to exist before the cursor is added, since the message is logged during that
  // call.
  engine::LogCapture log;
  Cinema::Cursor& cursor = AddCursor();
  EXPECT_FALSE(cursor.initialized());
  EXPECT_TRUE(log.Contains("CursorSetting.json"));
  EXPECT_TRUE(log.Contains("smooth"));
}

TEST_F(CursorTest, ReactivationRebindsToTheExistingChildren) {
  WriteSetting("");
  Cinema::Cursor& cursor = AddCursor();
  // Kept as raw pointers to compare identity: after switching off and on these must be the very
  // same objects, not equal copies, and no second canvas may appear.
  engine::GameObject* hand = cursor.cursorObject();
  engine::GameObject* dot = cursor.dotObject();
  cursor.gameObject().SetActive(false);
  cursor.gameObject().SetActive(true);
  EXPECT_EQ(cursor.transform().childCount(), 2);
  EXPECT_EQ(cursor.cursorObject(), hand);
  EXPECT_EQ(cursor.dotObject(), dot);
  EXPECT_EQ(cursor.cursorImage(), hand->GetComponent<engine::Image>());
  EXPECT_EQ(cursor.gameObject().GetComponents<engine::Canvas>().size(), 1u);
}

TEST_F(CursorTest, OffScreenPointerGlidesToTheCentreWhenAsked) {
  struct Case {
    bool backToCenter;
    bool expectCentre;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    WriteSetting(std::string(R"("backToCenter": )") + (c.backToCenter ? "true" : "false"));
    // Odd sizes show the rounding: half of 1081 by 2341 is 540.5 by 1170.5, and the expected
    // centre is the whole-number 540 by 1170.
    engine::Screen::SetResolution(1081, 2341);
    Cinema::Cursor& cursor = AddCursor();
    // A position on the screen first, so that the case without backToCenter has a last place to
    // stay at when x turns to -5.
    PointerAt({300, 400});
    Frames(1);
    PointerAt({-5, 100});
    Frames(2);
    Vector3 expected = c.expectCentre ? Vector3(540, 1170, 0) : Vector3(300, 400, 0);
    EXPECT_NEAR(cursorPosition(cursor).x, expected.x, 1e-3) << c.backToCenter;
    EXPECT_NEAR(cursorPosition(cursor).y, expected.y, 1e-3) << c.backToCenter;
    // Destroyed at once, so the next case does not run beside an older cursor that reads the same
    // input.
    engine.scene().DestroyImmediate(cursor.gameObject());
  }
}

TEST_F(CursorTest, SmoothingCoversItsShareOfTheRemainingDistance) {
  struct Case {
    float smooth;
    float share;
  };
  // The share is the setting held within 0 to 1: 3 acts as 1 and arrives in one frame, -2 acts as
  // 0 and never moves. With 0.25 and a start at x = 0, x would be 25 after one frame and 43.75
  // after two, as each frame covers a quarter of what is left.
  for (Case c : {Case{0.25f, 0.25f}, Case{1, 1}, Case{3, 1}, Case{-2, 0}}) {
    WriteSetting(R"("smooth": )" + std::to_string(c.smooth));
    Cinema::Cursor& cursor = AddCursor();
    Vector3 start = cursorPosition(cursor);
    PointerAt({100, 200});
    Frames(1);
    Vector3 expected = start + (Vector3(100, 200, 0) - start) * c.share;
    EXPECT_NEAR(cursorPosition(cursor).x, expected.x, 1e-3) << c.smooth;
    EXPECT_NEAR(cursorPosition(cursor).y, expected.y, 1e-3) << c.smooth;
    Frames(1);
    Vector3 second = expected + (Vector3(100, 200, 0) - expected) * c.share;
    EXPECT_NEAR(cursorPosition(cursor).x, second.x, 1e-3) << c.smooth;
    engine.scene().DestroyImmediate(cursor.gameObject());
  }
}

TEST_F(CursorTest, DelayedPressedHandAndItsReturn) {
  WriteSetting(R"("delayInSpeed": 0.2, "delayOutSpeed": 0)");
  // Frames of 0.01 s let the delays be measured to about one frame, hence the tolerance of 0.011
  // below.
  step = 0.01f;
  Cinema::Cursor& cursor = AddCursor();
  PointerAt({500, 500});
  Input::FeedPointerButton(0, true);
  Frames(1);
  // Read after the frame that saw the press, so the times below count from that frame.
  const double pressedAt = engine::Time::time();
  // A value of -1 means not seen yet, which keeps the first sighting from being overwritten by
  // later frames.
  double shownAt = -1, returnedAt = -1;
  for (int frame = 1; frame < 60; ++frame) {
    if (frame == 5) Input::FeedPointerButton(0, false);  // released 0.05 s after the press
    Frames(1);
    const engine::Sprite& sprite = cursor.cursorImage()->sprite;
    if (shownAt < 0 && sprite == engine::Sprite("hand/Pressed")) shownAt = engine::Time::time() - pressedAt;
    // Looked for only once the pressed hand has been seen, because the normal hand is also what
    // shows before the delay is over.
    if (shownAt >= 0 && returnedAt < 0 && sprite == engine::Sprite("hand/Normal"))
      returnedAt = engine::Time::time() - pressedAt;
  }
  // The button is already up when the pressed hand appears at 0.2 s. It then stays for the 0.05 s
  // the press lasted, so the return comes at 0.25 s even with delayOutSpeed at 0.
  EXPECT_NEAR(shownAt, 0.2, 0.011);
  EXPECT_NEAR(returnedAt, 0.25, 0.011);
}

TEST_F(CursorTest, PressedHandWithoutDelaysShowsAndReturnsAtOnce) {
  WriteSetting("");
  Cinema::Cursor& cursor = AddCursor();
  PointerAt({500, 500});
  Input::FeedPointerButton(0, true);
  Frames(1);
  EXPECT_EQ(cursor.cursorImage()->sprite, engine::Sprite("hand/Pressed"));
  Input::FeedPointerButton(0, false);
  Frames(1);
  EXPECT_EQ(cursor.cursorImage()->sprite, engine::Sprite("hand/Normal"));
}

TEST_F(CursorTest, TapRingGrowsInStepsWhereTheTapWasAndThenHides) {
  struct Case {
    float effectSpeed;
    int steps;
  };
  // The ring grows by 0.1 times the speed each frame until its scale reaches 2: 2 / 0.1 = 20
  // steps, 2 / 0.2 = 10 and 2 / 0.25 = 8.
  for (Case c : {Case{1, 20}, Case{2, 10}, Case{2.5f, 8}}) {
    WriteSetting(R"("effectSpeed": )" + std::to_string(c.effectSpeed) +
                 R"(, "tapedEffectColor": [0.2, 0.6, 1, 0.8])");
    Cinema::Cursor& cursor = AddCursor();
    // One frame without a press brings the hand to the spot first, so the ring has a settled place
    // to start from.
    PointerAt({400, 600});
    Frames(1);
    Input::FeedPointerButton(0, true);
    Frames(1);
    engine::GameObject* ring = cursor.ringObject();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->name, "TappedEffect");
    EXPECT_EQ(ring->transform().parent(), &cursor.transform()) << "left behind at the end of the tap frame";
    EXPECT_EQ(ring->GetComponent<engine::Image>()->color, (engine::Color{0.2f, 0.6f, 1, 0.8f}));
    // The first growth step runs at the end of the tap frame, from a scale of 0.
    EXPECT_NEAR(ring->transform().localScale().x, 0.1f * c.effectSpeed, 1e-6);
    // The pointer leaves while the ring is growing. A ring still tied to the hand would move along
    // towards (900, 100) and fail the position check.
    PointerAt({900, 100});
    Input::FeedPointerButton(0, false);
    // Starts at 1 for the step already taken in the tap frame. The limit of 100 ends the loop if
    // the ring never hides.
    int steps = 1;
    float previous = ring->transform().localScale().x;
    while (ring->activeSelf() && steps < 100) {
      Frames(1);
      // A frame that hides the ring without growing it is not counted as a step.
      if (ring->transform().localScale().x > previous) ++steps;
      previous = ring->transform().localScale().x;
    }
    EXPECT_GE(previous, 2);
    EXPECT_EQ(steps, c.steps) << c.effectSpeed;
    EXPECT_NEAR(ring->transform().position().x, 400, 1e-3) << "the ring stays where the tap happened";
    EXPECT_NEAR(ring->transform().position().y, 600, 1e-3);
    engine.scene().DestroyImmediate(cursor.gameObject());
  }
}

TEST_F(CursorTest, VisibilityByDisplayType) {
  // What the cursor object's active flag is after: idle, pointer held, key C held.
  struct Case {
    int type;
    bool idle, pointerHeld, keyHeld;
  };
  // Type 0 shows the hand throughout, 1 while the pointer is held and 3 while the key is held. The
  // fading types 2 and 4 have their own test below.
  for (Case c : {Case{0, true, true, true}, Case{1, false, true, false}, Case{3, false, false, true}}) {
    WriteSetting(R"("DisplayType": )" + std::to_string(c.type));
    Cinema::Cursor& cursor = AddCursor();
    PointerAt({500, 500});
    Frames(1);
    EXPECT_EQ(cursor.cursorObject()->activeSelf(), c.idle) << c.type;
    Input::FeedPointerButton(0, true);
    Frames(2);
    EXPECT_EQ(cursor.cursorObject()->activeSelf(), c.pointerHeld) << c.type;
    // The pointer is let go as the key goes down, so the third check sees the key alone.
    Input::FeedPointerButton(0, false);
    Input::FeedKey(engine::KeyCode::C, true);
    Frames(2);
    EXPECT_EQ(cursor.cursorObject()->activeSelf(), c.keyHeld) << c.type;
    // Input outlives the cursor, so a key left down would show the hand in the next case's idle
    // check.
    Input::FeedKey(engine::KeyCode::C, false);
    Frames(1);
    // These types switch the object on and off and leave the picture's opacity at 1, even while it
    // is hidden.
    EXPECT_FLOAT_EQ(cursor.cursorImage()->color.a, 1) << c.type;
    engine.scene().DestroyImmediate(cursor.gameObject());
  }
}

TEST_F(CursorTest, FadingTypesFadeInOnPressAndOutOnRelease) {
  struct Case {
    int type;
    bool byKey;
  };
  // The two types fade alike and differ in what starts the fade: the pointer for 2, the key for 4.
  for (Case c : {Case{2, false}, Case{4, true}}) {
    WriteSetting(R"("DisplayType": )" + std::to_string(c.type) + R"(, "fadeInSpeed": 5, "fadeOutSpeed": 10)");
    Cinema::Cursor& cursor = AddCursor();
    PointerAt({500, 500});
    auto press = [&](bool down) {
      if (c.byKey)
        Input::FeedKey(engine::KeyCode::C, down);
      else
        Input::FeedPointerButton(0, down);
    };
    press(true);
    Frames(1);
    // 5 per second over one 1/60 s frame.
    EXPECT_NEAR(cursor.alpha(), 5.0f / 60, 1e-4) << c.type;
    EXPECT_NEAR(cursor.cursorImage()->color.a, cursor.alpha(), 1e-6);
    // With the first frame this makes 12 steps of 5/60, which add up to 1.
    Frames(11);
    EXPECT_NEAR(cursor.alpha(), 1, 1e-3) << "12 frames reach full opacity";
    // Rounding may leave the sum of 12 steps a touch below or above 1, so two more frames let the
    // fade pass 1 either way. It gets no higher than about 1.083, one step over.
    Frames(2);
    EXPECT_GT(cursor.alpha(), 1) << "the fade ends just above 1";
    float top = cursor.alpha();
    Frames(5);
    EXPECT_FLOAT_EQ(cursor.alpha(), top) << "and stops there";
    press(false);
    // Each frame takes off 10/60, about 0.167. From at most 1.083 six frames may leave a little,
    // and the seventh goes below 0.
    Frames(7);
    EXPECT_LT(cursor.alpha(), 0) << "fading out at twice the speed ends just below 0";
    engine.scene().DestroyImmediate(cursor.gameObject());
  }
}

TEST_F(CursorTest, ScaleFlipAngleAndHotSpot) {
  WriteSetting(R"("scale": 2, "flip": true, "angle": 30, "center": [0.1, 0.9], "centerAdjustment": true)");
  Cinema::Cursor& cursor = AddCursor();
  // The settings are applied to the hand during a frame, so one has to run before the checks.
  Frames(1);
  engine::Transform& hand = cursor.cursorObject()->transform();
  // The flip turns the sign of x alone, so a scale of 2 gives (-2, 2, 2). The "center" setting
  // becomes the picture's pivot, the point that is placed and turned about.
  EXPECT_EQ(hand.localScale(), Vector3(-2, 2, 2));
  EXPECT_NEAR(hand.localEulerAngles().z, 30, 1e-3);
  EXPECT_EQ(cursor.cursorImage()->rectTransform().pivot, Vector2(0.1f, 0.9f));
  EXPECT_TRUE(cursor.dotObject()->activeSelf());
}

TEST_F(CursorTest, HotSpotDotIsHiddenWithoutCenterAdjustment) {
  WriteSetting("");
  Cinema::Cursor& cursor = AddCursor();
  Frames(1);
  EXPECT_FALSE(cursor.dotObject()->activeSelf());
}

TEST(ImageExtTest, SetAlphaKeepsTheColour) {
  engine::Engine engine;
  auto& image = engine.scene().CreateGameObject("Image").AddComponent<engine::Image>();
  image.color = {0.1f, 0.2f, 0.3f, 1};
  Cinema::ImageExt::SetAlpha(&image, 0.4f);
  EXPECT_EQ(image.color, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  // A null image has to be accepted without a crash; reaching the end of the test is the check.
  Cinema::ImageExt::SetAlpha(nullptr, 0.5f);
}

}  // namespace
