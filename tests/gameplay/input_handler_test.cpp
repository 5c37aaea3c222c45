// The full-screen input handler's hits and positions, and the hidden command's digits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/storage/file_io.h"
#include "platform/ui/screen.h"
#include "shell/full_screen_input_handler.h"
#include "shell/hidden_command.h"
#include "support/temp_data_folder.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Drives two full-screen input components on a 1080 by 1920 screen and checks what each makes of a
// pointer. Most tests skip the event system: they build a pointer event here, pass it straight to
// Raycast, then read the hit list, the remembered position or the collected digits. One test feeds
// raw input and runs whole frames instead, so the press travels through the engine to the
// receiver. Each fixture owns its engine, so objects made in one test are gone in the next.
engine::PointerEventData PointerAt(Vector2 position, bool pressed = true) {
  engine::PointerEventData event;
  event.position = position;
  event.pressed = pressed;
  return event;
}

class FullScreenInputHandlerTest : public ::testing::Test {
 protected:
  // The camera stands off the origin and is pitched by 30 degrees, so a hit computed without the
  // camera's position or rotation would miss the expected world point.
  void SetUp() override {
    engine::Screen::SetResolution(1080, 1920);
    auto& cameraObject = engine.scene().CreateGameObject("Camera");
    cameraObject.transform().SetPosition({1, 10, -5});
    cameraObject.transform().SetEulerAngles({30, 0, 0});
    camera = &cameraObject.AddComponent<engine::Camera>();
    auto& handlerObject = engine.scene().CreateGameObject("Input");
    handler = &handlerObject.AddComponent<Tovax::FullScreenInputHandler>();
    handler->attachedCamera.Reset(camera);
    handler->receiver.Reset(&receiver);
    handler->distanceFromCamera = 4;
  }

  engine::Engine engine;
  // Its initializer uses the engine, so it must stay declared after it; members are built in
  // declaration order.
  engine::GameObject& receiver = engine.scene().CreateGameObject("Receiver");
  engine::Camera* camera = nullptr;
  Tovax::FullScreenInputHandler* handler = nullptr;
};

TEST_F(FullScreenInputHandlerTest, TouchOnTheScreenGivesOneHitOnTheReceiver) {
  EXPECT_EQ(handler->ScreenPosition(), Vector2(0));
  EXPECT_EQ(handler->NormalizedScreenPosition(), Vector2(0));

  std::vector<engine::RaycastResult> results(2);  // two hits of other modules before this one
  auto event = PointerAt({540, 960});
  handler->Raycast(event, results);
  ASSERT_EQ(results.size(), 3u);
  const engine::RaycastResult& hit = results.back();
  EXPECT_EQ(hit.gameObject.get(), &receiver);
  EXPECT_EQ(hit.module, handler);
  // The index is the number of results already in the list, here 2, so the handler must append
  // rather than clear or overwrite.
  EXPECT_EQ(hit.index, 2);
  EXPECT_EQ(hit.distance, 4);
  const Vector3 forward = camera->transform().forward();
  // The hit lies on the camera's forward axis at distanceFromCamera, wherever on the screen the
  // pointer is; the normal points back at the camera.
  EXPECT_LT(engine::math::Distance(hit.worldPosition, Vector3(1, 10, -5) + forward * 4.0f), 1e-5f);
  EXPECT_LT(engine::math::Distance(hit.worldNormal, -forward), 1e-6f);
  EXPECT_EQ(hit.screenPosition, Vector2(540, 960));
  EXPECT_EQ(handler->ScreenPosition(), Vector2(540, 960));
  EXPECT_FLOAT_EQ(handler->NormalizedScreenPosition().x, 0.5f);
  // Both axes are divided by the width, so y is 960 / 1080, about 0.89, and on a portrait screen
  // it can exceed 1.
  EXPECT_FLOAT_EQ(handler->NormalizedScreenPosition().y, 960.0f / 1080.0f);
}

TEST_F(FullScreenInputHandlerTest, PointerOffTheScreenGivesNoHitAndKeepsThePositions) {
  auto first = PointerAt({100, 200});
  std::vector<engine::RaycastResult> results;
  handler->Raycast(first, results);
  // The upper edges are exclusive: x = 1080 and y = 1920 are already outside. Each point breaks
  // just one of the four bounds, so a missing check shows up by itself.
  for (Vector2 outside : {Vector2(1080, 10), Vector2(10, 1920), Vector2(-0.5f, 10), Vector2(10, -1)}) {
    results.clear();
    auto event = PointerAt(outside);
    handler->Raycast(event, results);
    EXPECT_TRUE(results.empty()) << outside.x << ", " << outside.y;
    EXPECT_EQ(handler->ScreenPosition(), Vector2(100, 200));
  }
}

// Stands on the receiver and records where each delivered press happened, so the test can count
// presses and compare their positions.
class PressCounter : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData& event) override { presses.push_back(event.position); }
  std::vector<Vector2> presses;
};

TEST_F(FullScreenInputHandlerTest, EventSystemDeliversPressesAnywhereToTheReceiver) {
  auto& counter = receiver.AddComponent<PressCounter>();
  engine::Input::FeedPointerPosition({30, 1800});
  engine::Input::FeedPointerButton(0, true);
  engine.RunFrames(1);
  // The release gets a frame of its own before the next press. Without it the button would look
  // held throughout and the second press would not count as new.
  engine::Input::FeedPointerButton(0, false);
  engine::Input::FeedPointerPosition({1000, 50});
  engine.RunFrames(1);
  engine::Input::FeedPointerButton(0, true);
  engine.RunFrames(1);
  ASSERT_EQ(counter.presses.size(), 2u);
  EXPECT_EQ(counter.presses[1], Vector2(1000, 50));
  // Input is fed through static calls, not through this test's engine, so the button still held
  // here is let go before the next test.
  engine::Input::FeedReleaseAll();
}

class HiddenCommandTest : public ::testing::Test {
 protected:
  // A command whose password is set before it wakes (the object starts inactive).
  Tovax::HiddenCommand& MakeCommand(const std::string& password, const std::string& setting = "") {
    auto& object = engine.scene().CreateGameObject("Hidden");
    object.SetActive(false);
    auto& command = object.AddComponent<Tovax::HiddenCommand>();
    command.password = password;
    command.passwordSetting = setting;
    // One counter serves every command made in a test, so a match by any of them shows in the
    // total.
    command.onMatch = [this] { ++matches; };
    object.SetActive(true);
    return command;
  }
  // Makes one full press. The release matters: a pointer that stays down adds no further digit, so
  // without it a second Press would be ignored.
  void Press(Tovax::HiddenCommand& command, Vector2 position) {
    std::vector<engine::RaycastResult> results;
    auto down = PointerAt(position, true);
    command.Raycast(down, results);
    auto up = PointerAt(position, false);
    command.Raycast(up, results);
    EXPECT_TRUE(results.empty()) << "the command never reports hits";
  }
  void SetUp() override { engine::Screen::SetResolution(1080, 1920); }

  engine::Engine engine;
  int matches = 0;
};

TEST_F(HiddenCommandTest, RegionsGiveDigitsFromTheLowerLeft) {
  struct Case {
    Vector2 position;
    char digit;
  };
  // The screen is a grid of three by three cells, each 360 wide and 640 high, counted left to
  // right and then upward. (359, 1280) is column 0, row 2, which gives 2 * 3 + 0 + 1 = 7; one step
  // right, x = 360 starts column 1 and gives 8.
  const Case cases[] = {{{10, 10}, '1'},    {{540, 10}, '2'},   {{1079, 0}, '3'},
                        {{0, 700}, '4'},    {{540, 960}, '5'},  {{1000, 1200}, '6'},
                        {{359, 1280}, '7'}, {{360, 1919}, '8'}, {{1079.9f, 1919.9f}, '9'}};
  // The word is as long as the password, so a password of one digit leaves just the latest press
  // to compare.
  auto& command = MakeCommand("1");
  for (const Case& c : cases) {
    Press(command, c.position);
    EXPECT_EQ(command.word(), std::string(1, c.digit)) << c.position.x << ", " << c.position.y;
  }
}

TEST_F(HiddenCommandTest, LastPressesSpellingThePasswordCallBack) {
  auto& command = MakeCommand("123");
  Press(command, {100, 100});
  Press(command, {500, 100});
  EXPECT_EQ(matches, 0);
  Press(command, {-500, 100});  // off the screen: no digit
  Press(command, {500, 2500});
  // The word starts as three spaces and shifts left by one for each digit. The two presses off the
  // screen neither add a digit nor push out the earlier ones.
  EXPECT_EQ(command.word(), " 12");
  Press(command, {900, 100});
  EXPECT_EQ(matches, 1);
  Press(command, {100, 100});
  // A match does not clear the word: "123" drops its first digit and takes the new 1.
  EXPECT_EQ(command.word(), "231");
  EXPECT_EQ(matches, 1);
}

TEST_F(HiddenCommandTest, HoldingThePointerAddsOneDigitOnly) {
  auto& command = MakeCommand("55");
  std::vector<engine::RaycastResult> results;
  // Raycast runs again while the pointer stays down, as it would frame after frame. If each call
  // counted, the second one would already complete "55".
  for (int frame = 0; frame < 10; ++frame) {
    auto held = PointerAt({540, 960}, true);
    command.Raycast(held, results);
  }
  EXPECT_EQ(command.word(), " 5");
  EXPECT_EQ(matches, 0);
  // The release arms the command again, so the next press adds the second 5.
  auto up = PointerAt({540, 960}, false);
  command.Raycast(up, results);
  auto again = PointerAt({540, 960}, true);
  command.Raycast(again, results);
  EXPECT_EQ(matches, 1);
}

TEST_F(HiddenCommandTest, PasswordComesFromTheSettingFileAndAnUnsetOneNeverMatches) {
  TempDataFolder folder;
  const std::string good = folder.File("good.json");
  const std::string broken = folder.File("broken.json");
  engine::FileIO::WriteAllText(good, "{\"password\": \"91\"}");
  // A letter makes the whole password invalid; the 9 before it is not kept.
  engine::FileIO::WriteAllText(broken, "{\"password\": \"9a\"}");
  struct Case {
    std::string setting;
    std::string expectedPassword;
    std::string logged;
  };
  const Case cases[] = {{good, "91", ""},
                        {broken, std::string(9, ' '), broken + ": password"},
                        {folder.File("missing.json"), std::string(9, ' '), "missing.json"},
                        {"", std::string(9, ' '), ""}};
  for (const Case& c : cases) {
    // A fresh capture for each case keeps one case's message from satisfying the next.
    engine::LogCapture log;
    auto& command = MakeCommand("", c.setting);
    EXPECT_EQ(command.password, c.expectedPassword) << c.setting;
    EXPECT_EQ(command.word(), std::string(c.expectedPassword.size(), ' '));
    if (!c.logged.empty()) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.setting;
    }
  }
  auto& fromSetting = MakeCommand("", good);
  // This point is in the top right cell, digit 9, and the next is in the lower left, digit 1,
  // which spells "91". The total of one also shows that no command made in the loop called back.
  Press(fromSetting, {1000, 1900});
  Press(fromSetting, {10, 10});
  EXPECT_EQ(matches, 1);
}

TEST_F(HiddenCommandTest, ShippedSettingHoldsAUsablePassword) {
  auto& command = MakeCommand("", "config/hidden_command.json");
  ASSERT_FALSE(command.password.empty());
  for (char digit : command.password) {
    ASSERT_GE(digit, '1');
    ASSERT_LE(digit, '9');
    const int index = digit - '1';
    // Turns a digit back into the centre of its cell. For 6 the index is 5, so column 2 and row 1
    // give (900, 960). The integer division picks the row, so index must stay an int.
    Press(command, {(index % 3 + 0.5f) * 360.0f, (index / 3 + 0.5f) * 640.0f});
  }
  // The word starts blank, so it cannot match before the last digit is in; exactly one callback is
  // expected.
  EXPECT_EQ(matches, 1);
}

}  // namespace
