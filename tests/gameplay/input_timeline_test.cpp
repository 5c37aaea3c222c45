// The scripted input timeline: stick values and taps reach the scene through the pointer, the
// full-screen input handler and the joystick, frame by frame; broken files are refused by place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/input_timeline.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/screen.h"
#include "shell/full_screen_input_handler.h"

namespace {

using engine::Vector2;

// Sits on the joystick's object and keeps the position of each click in arrival order, so a test
// can count taps and tell which came last.
class TapLog : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(engine::PointerEventData& event) override { taps.push_back(event.position); }
  std::vector<Vector2> taps;
};

// Keeps the notifications in order; the test compares the whole list, so a repeated or missing
// call fails as well as a wrong one.
class PauseLog : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  std::vector<bool> calls;
};

// The test framework builds a new fixture object per test, so each test has its own engine, scene
// and clock. The raw pointers are to components in that engine's scene and are valid only while it
// lives.
class InputTimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& stickObject = engine.scene().CreateGameObject("Joystick");
    stick = &stickObject.AddComponent<engine::Joystick>();
    stick->radius = 80;
    stick->deadZone = 0.1f;
    stick->keyboardInput = false;
    tapLog = &stickObject.AddComponent<TapLog>();
    auto& handler = engine.scene().CreateGameObject("Input").AddComponent<Tovax::FullScreenInputHandler>();
    // The receiver carries both the Joystick and the TapLog, so the one full-screen handler drives
    // them together.
    handler.receiver.Reset(&stickObject);
  }
  // Input state is static and outlives the engine. A test may end with the stick still held, as
  // the tap test does, and without this release the press would carry over into the next test.
  void TearDown() override { engine::Input::FeedReleaseAll(); }

  // Runs frames of 1/60 s, feeding the timeline before each, and records the stick per frame.
  std::vector<Vector2> Run(app::InputTimeline& timeline, int frames) {
    std::vector<Vector2> values;
    for (int i = 0; i < frames; ++i) {
      // Feeding comes before the frame so that an event due at this time takes effect in it. A
      // second Run on the same engine continues from the clock value the first one left.
      timeline.FeedFrame(engine.clock().unscaledTime);
      engine.Frame(1.0f / 60.0f);
      values.push_back(stick->Direction());
    }
    return values;
  }
  static app::InputTimeline Timeline(const std::string& json) {
    return app::InputTimeline::Parse(engine::Json::parse(json), "timeline.json");
  }

  engine::Engine engine;
  engine::Joystick* stick = nullptr;
  TapLog* tapLog = nullptr;
};

TEST_F(InputTimelineTest, StickValuesArriveAsAuthoredOneFrameAfterThePress) {
  auto timeline = Timeline(R"({"events": [
      {"time": 0, "joystick": [0.6, -0.8]},
      {"time": 0.1, "joystick": [-0.25, 0.5]},
      {"time": 0.2, "joystick": [0, 0]}]})");
  // Index i is fed at about i/60 s, so 0.1 s falls at index 6 and 0.2 s at index 12. The checks
  // use 5, 7 and 13, which keeps them clear of floating-point rounding at those boundaries.
  const auto values = Run(timeline, 16);
  EXPECT_EQ(values[0], Vector2(0)) << "frame 1 presses the stick at its centre";
  for (int frame : {1, 2, 5}) {
    EXPECT_NEAR(values[frame].x, 0.6f, 1e-4f) << frame;
    EXPECT_NEAR(values[frame].y, -0.8f, 1e-4f) << frame;
  }
  EXPECT_NEAR(values[7].x, -0.25f, 1e-4f) << "0.1 s is the start of frame 7";
  EXPECT_NEAR(values[7].y, 0.5f, 1e-4f);
  EXPECT_EQ(values[13], Vector2(0)) << "released at 0.2 s";
  EXPECT_TRUE(timeline.finished());
}

TEST_F(InputTimelineTest, TapWhileHoldingLetsGoTapsAndTakesTheStickAgain) {
  auto timeline = Timeline(R"({"events": [
      {"time": 0, "joystick": [0, 1]},
      {"time": 0.05, "tap": [100, 900]}]})");
  const auto values = Run(timeline, 10);
  // The tap is due at 3/60 s, so index 2 is the last frame before it.
  EXPECT_NEAR(values[2].y, 1, 1e-4f);
  ASSERT_FALSE(tapLog->taps.empty());
  // Counted by position, because letting go of the stick may log clicks of its own before the tap.
  EXPECT_EQ(std::count(tapLog->taps.begin(), tapLog->taps.end(), Vector2(100, 900)), 1);
  EXPECT_EQ(tapLog->taps.back(), Vector2(100, 900)) << "letting go of the stick comes first";
  EXPECT_NEAR(values.back().y, 1, 1e-4f) << "the stick is held again after the tap";
}

TEST_F(InputTimelineTest, PauseEventsReachTheApplicationAndLetGoOfTheStick) {
  auto& pauses = engine.scene().CreateGameObject("PauseLog").AddComponent<PauseLog>();
  auto timeline = Timeline(R"({"events": [
      {"time": 0, "joystick": [0, 1]},
      {"time": 0.1, "pause": true},
      {"time": 0.2, "pause": false}]})");
  timeline.SetPauseHandler([this](bool paused) { engine.SetApplicationPaused(paused); });
  // Ten frames reach 9/60 s: past the pause at 0.1 s but short of the resume at 0.2 s. The next
  // six reach 15/60 s, which works only because unscaled time keeps running while the application
  // is paused.
  const auto values = Run(timeline, 10);
  EXPECT_EQ(pauses.calls, std::vector<bool>{true});
  EXPECT_NEAR(values[5].y, 1, 1e-4f);
  EXPECT_EQ(values[7], Vector2(0)) << "the stick is let go when the application goes away";
  Run(timeline, 6);
  EXPECT_EQ(pauses.calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(timeline.finished());
}

TEST_F(InputTimelineTest, BrokenFilesAreRefusedNamingThePlace) {
  struct Case {
    std::string json;
    std::string message;
  };
  // Messages are matched as substrings, so most cases give only the place and the start of the
  // text.
  const Case cases[] = {
      {R"({"steps": []})", "timeline.json: events: expected"},
      {R"({"events": [{"joystick": [0, 1]}]})", "timeline.json: events[0].time: expected seconds"},
      {R"({"events": [{"time": 1, "tap": [1, 2]}, {"time": 0.5, "tap": [1, 2]}]})",
       "events[1].time: times must not decrease"},
      {R"({"events": [{"time": 0, "joystick": [0, 1.5]}]})",
       "events[0].joystick: expected [horizontal, vertical]"},
      {R"({"events": [{"time": 0, "tap": "here"}]})", "events[0].tap: expected [x, y]"},
      {R"({"events": [{"time": 0}]})", "events[0]: expected one of"},
      {R"({"events": [{"time": 0, "tap": [1, 1], "pause": true}]})", "events[0]: expected one of"},
      {R"({"events": [{"time": 0, "pause": 1}]})", "events[0].pause: expected true or false"},
      {R"({"events": [{"time": 0, "tap": [1, 1], "hold": 2}]})", "events[0]: unknown field \"hold\""},
  };
  for (const Case& c : cases) {
    try {
      // Parsing must throw; any exception of another type passes the catch below and fails the
      // test.
      Timeline(c.json);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const app::InputTimelineError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
