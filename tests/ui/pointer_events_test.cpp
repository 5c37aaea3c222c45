/*
 * Feeds pointer, touch and key input in by hand and checks both ways it reaches the game: as
 * events on UI handlers, and as state a component polls in its Update. Tests feed first and then
 * run a frame, because the frame is what turns fed input into events and state. Recorders and
 * probes keep what they saw, so a test can compare it once the frame is over. The input functions
 * are static, so the last test checks that a held key does not pass from one engine to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/ui/base_raycaster.h"
#include "platform/ui/pointer_event.h"
#include "ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiScene;

// Records the pointer events it gets.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // Kept in order of arrival and not cleared between steps, so an expectation covers everything
  // since the test began.
  std::vector<std::string> events;
  void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
  void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
  void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
  void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

using Events = std::vector<std::string>;

class PointerEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The canvas scale is 1 on the default 1080 x 1920 screen, so the button covers x 440 to 640
    // and y 910 to 1010 around (540, 960).
    Image& button = ui.ImageElement("Button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    recorder = &button.gameObject().AddComponent<Recorder>();
  }
  void Press(Vector2 at) {
    // The position goes in ahead of the button, so the press counts at `at` and not where the
    // pointer was before.
    Input::FeedPointerPosition(at);
    Input::FeedPointerButton(0, true);
    ui.engine.RunFrames(1);
  }
  void MoveTo(Vector2 at) {
    Input::FeedPointerPosition(at);
    ui.engine.RunFrames(1);
  }
  void Release() {
    // No position is fed: the release happens wherever the pointer was last moved.
    Input::FeedPointerButton(0, false);
    ui.engine.RunFrames(1);
  }
  UiScene ui;
  Recorder* recorder = nullptr;
};

TEST_F(PointerEventsTest, TapInsideGivesDownUpAndClick) {
  Press({540, 960});
  Release();
  EXPECT_EQ(recorder->events, (Events{"down", "up", "click"}));
}

TEST_F(PointerEventsTest, PressAndReleaseBetweenTwoFramesStillClick) {
  // Both changes of the button arrive before a single frame. Comparing only the held state from
  // frame to frame would see "released" twice and lose the tap.
  Input::FeedPointerPosition({560, 970});
  Input::FeedPointerButton(0, true);
  Input::FeedPointerButton(0, false);
  ui.engine.RunFrames(1);
  EXPECT_EQ(recorder->events, (Events{"down", "up", "click"}));
}

TEST_F(PointerEventsTest, ReleasingOutsideGivesUpWithoutClick) {
  Press({540, 960});
  // Outside the button and far past the drag threshold, so begin and the first drag come together.
  // They go to the button that was pressed, not to what lies under the pointer now.
  MoveTo({100, 100});
  Release();
  EXPECT_EQ(recorder->events, (Events{"down", "begin", "drag", "up", "end"}));
}

TEST_F(PointerEventsTest, DragStartsOnlyPastTheThreshold) {
  Press({540, 960});
  // About 5.4 pixels from the press, too little for a drag; the next move is 20 pixels from it and
  // starts one.
  MoveTo({545, 962});
  EXPECT_EQ(recorder->events, (Events{"down"}));
  MoveTo({560, 960});
  EXPECT_EQ(recorder->events, (Events{"down", "begin", "drag"}));
}

TEST_F(PointerEventsTest, PressOutsideOrOnAHiddenElementHitsNothing) {
  Press({10, 10});
  Release();
  // The second press is at the button's centre, which would hit it if it were active.
  recorder->gameObject().SetActive(false);
  Press({540, 960});
  Release();
  EXPECT_TRUE(recorder->events.empty());
}

TEST_F(PointerEventsTest, TopmostElementTakesThePress) {
  // Covers x 340 to 740 and y 760 to 1160, the whole button included, and is added after it, so it
  // lies on top.
  Image& cover = ui.ImageElement("Cover", {0.5f, 0.5f}, {0, 0}, {400, 400});
  Recorder& top = cover.gameObject().AddComponent<Recorder>();
  Press({540, 960});
  EXPECT_EQ(top.events, (Events{"down"}));
  EXPECT_TRUE(recorder->events.empty());
  // Changed while the cover is still pressed. The button's list must hold only the next "down", so
  // the release of the cover's press may not reach it.
  cover.raycastTarget = false;
  Release();
  Press({540, 960});
  EXPECT_EQ(recorder->events, (Events{"down"}));
}

TEST_F(PointerEventsTest, HandlerOnAnAncestorReceivesEventsOfItsChildren) {
  Image& label = ui.ImageElement("Label", {0.5f, 0.5f}, {0, 0}, {50, 50});
  // Passing false keeps the label's local placement, which centres it on the button. It has no
  // handler of its own, so the press has to travel up to its parent.
  label.transform().SetParent(&recorder->transform(), false);
  Press({540, 960});
  EXPECT_EQ(recorder->events, (Events{"down"}));
}

// Counts the casts the event system asks for (and finds nothing).
class CountingRaycaster : public BaseRaycaster {
 public:
  int casts = 0;
  void Raycast(PointerEventData&, std::vector<RaycastResult>&) override { ++casts; }
};

// What lies under the pointer matters only when it goes down or up: a held finger dragging for many
// frames, or a resting pointer, is not cast again every frame, and the events stay the same.
TEST_F(PointerEventsTest, OnlyPressAndReleaseCastThePointer) {
  // Works beside the canvas's own GraphicRaycaster, which still finds the button, so casts are
  // counted without changing the events.
  CountingRaycaster& counter = ui.canvas->gameObject().AddComponent<CountingRaycaster>();
  MoveTo({540, 960});
  EXPECT_EQ(counter.casts, 0) << "a pointer that is not pressed";
  Press({540, 960});
  EXPECT_EQ(counter.casts, 1);
  // The last step is at x = 540 + 90 = 630, still inside the button's right edge at 640, which the
  // click below depends on.
  for (int step = 1; step <= 30; ++step) MoveTo({540.0f + 3 * step, 960});
  EXPECT_EQ(counter.casts, 1) << "a held, dragging pointer";
  Release();
  EXPECT_EQ(counter.casts, 2);
  // Released still over the button (drags of 3 pixels a frame): the press, its drags and the click.
  ASSERT_GE(recorder->events.size(), 5u);
  // The number of drags between the two ends is left open, since it depends on the step that
  // passes the threshold. The size check above keeps these iterator ranges valid.
  EXPECT_EQ(Events(recorder->events.begin(), recorder->events.begin() + 2), (Events{"down", "begin"}));
  EXPECT_EQ(Events(recorder->events.end() - 3, recorder->events.end()), (Events{"up", "click", "end"}));
}

// What a component saw of the input during its Update.
class InputProbe : public Component {
 public:
  // Copied during the frame because the down and up flags last a single frame.
  bool keyDown = false, key = false, keyUp = false;
  bool buttonDown = false, button = false, buttonUp = false;
  Vector3 mouse{0};
  int touches = 0;
  void Update() override {
    keyDown = Input::GetKeyDown(KeyCode::C);
    key = Input::GetKey(KeyCode::C);
    keyUp = Input::GetKeyUp(KeyCode::C);
    buttonDown = Input::GetMouseButtonDown(0);
    button = Input::GetMouseButton(0);
    buttonUp = Input::GetMouseButtonUp(0);
    mouse = Input::mousePosition();
    touches = Input::touchCount();
  }
};

class InputTest : public ::testing::Test {
 protected:
  Engine engine;
  // Declared after the engine, since its initializer creates the object in that engine's scene.
  InputProbe& probe = engine.scene().CreateGameObject("Probe").AddComponent<InputProbe>();
};

TEST_F(InputTest, DownAndUpLastOneFrameAndHeldStateFollows) {
  Input::FeedKey(KeyCode::C, true);
  engine.RunFrames(1);
  EXPECT_TRUE(probe.keyDown);
  EXPECT_TRUE(probe.key);
  engine.RunFrames(1);
  EXPECT_FALSE(probe.keyDown);
  EXPECT_TRUE(probe.key);
  Input::FeedKey(KeyCode::C, false);
  engine.RunFrames(1);
  EXPECT_TRUE(probe.keyUp);
  EXPECT_FALSE(probe.key);
  engine.RunFrames(1);
  EXPECT_FALSE(probe.keyUp);
}

TEST_F(InputTest, FirstTouchDrivesTheMouseButtonAndPosition) {
  // The ids are deliberately not 0: the mouse follows the touch that began first, whatever its
  // number.
  Input::FeedTouch(3, TouchPhase::Began, {100, 200});
  Input::FeedTouch(4, TouchPhase::Began, {300, 300});
  engine.RunFrames(1);
  EXPECT_EQ(probe.touches, 2);
  EXPECT_TRUE(probe.buttonDown);
  EXPECT_EQ(probe.mouse, Vector3(100, 200, 0));
  Input::FeedTouch(4, TouchPhase::Ended, {300, 300});
  Input::FeedTouch(3, TouchPhase::Moved, {120, 210});
  engine.RunFrames(1);
  EXPECT_TRUE(probe.button) << "lifting the second finger keeps the first one's press";
  EXPECT_EQ(probe.mouse, Vector3(120, 210, 0));
  Input::FeedTouch(3, TouchPhase::Ended, {120, 210});
  engine.RunFrames(1);
  EXPECT_TRUE(probe.buttonUp);
  engine.RunFrames(1);
  EXPECT_EQ(probe.touches, 0);
}

TEST(InputIsolationTest, EachEngineStartsWithNothingHeld) {
  {
    Engine first;
    Input::FeedKey(KeyCode::W, true);
    first.RunFrames(1);
    // Makes sure the key really was held when the first engine goes away; otherwise the check on
    // the second would prove nothing.
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
  }
  Engine second;
  second.RunFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
}

}  // namespace
}  // namespace engine
