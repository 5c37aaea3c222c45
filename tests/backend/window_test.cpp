/*
 * Checks the window layer from parsing a size up to a drawn frame. Synthetic SDL events are either
 * fed straight to SdlInput, with no window at all, or pushed on SDL's queue for a hidden
 * GameWindow to pump; Probe, a component in the scene, records what game code then sees. The
 * fixture's tests get a fresh engine and window from SetUp and are skipped where no GL window
 * opens. The safe area and attach tests open their own window, because they need options or a
 * constructor the fixture does not use.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <future>

#include <glm/gtc/matrix_transform.hpp>

#include "backend/render/render_system.h"
#include "backend/render/view_frustum.h"
#include "backend/window/game_window.h"
#include "backend/window/sdl_input.h"
#include "backend/window_fixture.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/screen.h"

namespace backend {
namespace {

// The separator may be either case of x, but text after the height, a zero and a negative number
// are refused. 99999 is well formed and still refused, so there is an upper limit as well.
TEST(ParseSizeTest, AcceptsWidthByHeightOnly) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  const Case cases[] = {
      {"540x960", true, 540, 960}, {"1080X1920", true, 1080, 1920}, {"x960", false, 0, 0},
      {"540x", false, 0, 0},       {"540*960", false, 0, 0},        {"0x960", false, 0, 0},
      {"-5x10", false, 0, 0},      {"540x960x2", false, 0, 0},      {"99999x10", false, 0, 0},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(ParseSize(c.text, width, height), c.ok) << c.text;
    // What a refused size leaves in width and height is not pinned down here.
    if (!c.ok) continue;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
}

// What a component saw during its Update.
class Probe : public engine::Component {
 public:
  engine::Vector3 mouse{0};
  bool buttonDown = false, keyW = false;
  // Appended to, while the fields above are overwritten by each Update, so a repeated pause shows
  // up as an extra entry.
  std::vector<bool> pauses;
  void Update() override {
    mouse = engine::Input::mousePosition();
    buttonDown = engine::Input::GetMouseButtonDown(0);
    keyW = engine::Input::GetKey(engine::KeyCode::W);
  }
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

TEST(SdlInputTest, MouseIsFlippedToALowerLeftOriginAndScaledToPixels) {
  engine::Engine engine;
  Probe& probe = engine.scene().CreateGameObject("Probe").AddComponent<Probe>();
  SdlInput input;
  input.SetSizes(540, 960, 1080, 1920);  // a high-density screen: two pixels per window unit
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 100;
  event.button.y = 160;
  EXPECT_TRUE(input.Feed(event));
  // SdlInput is not handed the engine: what Feed took reaches Probe through engine::Input during
  // this frame.
  engine.RunFrames(1);
  EXPECT_TRUE(probe.buttonDown);
  // SDL counts y from the top in window units. At two pixels per unit, (100, 160) is (200, 320)
  // from the top left, and 1920 - 320 = 1600 from the bottom.
  EXPECT_EQ(probe.mouse, engine::Vector3(200, 1920 - 320, 0));
}

TEST(SdlInputTest, FingersBecomeTouchesAndKeysKeyCodes) {
  engine::Engine engine;
  Probe& probe = engine.scene().CreateGameObject("Probe").AddComponent<Probe>();
  SdlInput input;
  input.SetSizes(540, 960, 540, 960);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  // SDL gives finger positions as fractions of the window: 0.5 * 540 = 270 across and 0.25 * 960 =
  // 240 down, which is 720 from the bottom. The finger also acts as mouse button 0, although its
  // id is 7.
  input.Feed(finger);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_W;
  input.Feed(key);
  engine.RunFrames(1);
  EXPECT_TRUE(probe.buttonDown);
  EXPECT_EQ(probe.mouse, engine::Vector3(270, 720, 0));
  EXPECT_TRUE(probe.keyW);
  struct Case {
    SDL_Scancode scancode;
    engine::KeyCode key;
  };
  // SDL numbers the digit row 1 to 9 and then 0, so 0 does not follow from counting down from 1;
  // both ends of the row are checked.
  for (Case c :
       {Case{SDL_SCANCODE_A, engine::KeyCode::A}, Case{SDL_SCANCODE_C, engine::KeyCode::C},
        Case{SDL_SCANCODE_UP, engine::KeyCode::UpArrow}, Case{SDL_SCANCODE_0, engine::KeyCode::Alpha0},
        Case{SDL_SCANCODE_9, engine::KeyCode::Alpha9}, Case{SDL_SCANCODE_F12, engine::KeyCode::F12}})
    EXPECT_EQ(SdlInput::KeyFor(c.scancode), c.key);
}

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing::OpenHiddenWindow(engine, 400, 700, &failure);
    // Skipping in SetUp keeps the test body from running, so the bodies use window without a null
    // check.
    if (!window) GTEST_SKIP() << "no GL window here: " << failure;
  }
  // SDL copies the event into its queue, so the local may go away; nothing reacts until the window
  // pumps. The windowID stays 0, which is no real window's id, so these tests need GameWindow to
  // accept that.
  void Push(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
  }
  engine::Engine engine;
  std::string failure;
  // Declared after engine so that it is destroyed first, while the engine it was opened on still
  // exists.
  std::unique_ptr<GameWindow> window;
};

// Compared with the window's own pixel size and not with 400 by 700, since a high-density display
// has more pixels than window units.
TEST_F(GameWindowTest, ScreenTakesTheWindowsPixelSize) {
  EXPECT_EQ(engine::Screen::width(), window->pixelWidth());
  EXPECT_EQ(engine::Screen::height(), window->pixelHeight());
  EXPECT_GT(window->pixelWidth(), 0);
  EXPECT_FALSE(window->contextDescription().empty());
}

// Shapes wholly outside the view are not handed to GL; one whose shadow may reach into it is kept for the
// shadow pass only.
TEST_F(GameWindowTest, MeshesOutsideTheViewAreNotDrawn) {
  engine::GameObject& eye = engine.scene().CreateGameObject("Camera");
  eye.tag = "MainCamera";
  eye.AddComponent<engine::Camera>();
  eye.transform().SetPosition({0, 0, -10});  // looking along +z
  // Seen from z = -10, the boxes are 10 ahead, 20 behind, 80 to the side at depth 10, and 80 above
  // at depth 30.
  for (engine::Vector3 at : {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, -30), engine::Vector3(80, 0, 0),
                             engine::Vector3(0, 80, 20)})
    engine.scene().CreateGameObject("Box").AddComponent<engine::MeshRenderer>().transform().SetPosition(at);
  window->RunFixedFrames(1);
  // This counts culled boxes too, so all four appear here and just one below.
  EXPECT_EQ(window->stats().meshInstances, 4u);
  EXPECT_EQ(window->stats().meshInstancesDrawn, 1u) << "only the box in front of the camera";
}

TEST(ViewFrustumTest, SpheresWhollyOutsideTheVolumeAreTheOnlyOnesThatCannotShow) {
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 100.0f);
  // Looking down -z from the origin makes this the identity, so the centers below read the same in
  // world and view space.
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
  const ViewFrustum frustum(projection * view);
  struct Case {
    glm::vec3 center;
    float radius;
    bool mayShow;
  };
  // At depth 10 the view reaches 10 * tan(30°) = 5.8 to each side. The center at x = 20 lies 20 *
  // cos(30°) - 10 * sin(30°) = 12.3 outside the side plane: radius 1 misses, 15 reaches in. At z =
  // -120 it is 20 past the far plane, so 5 misses and 25 reaches. At z = 0.2 it is behind the eye
  // but 0.7 from the near plane, within its radius of 1.
  for (const Case& c :
       {Case{{0, 0, -10}, 0.1f, true}, Case{{0, 0, 10}, 1, false}, Case{{0, 0, 0.2f}, 1, true},
        Case{{20, 0, -10}, 1, false}, Case{{20, 0, -10}, 15, true}, Case{{0, 0, -120}, 5, false},
        Case{{0, 0, -120}, 25, true}, Case{{0, -8, -10}, 1, false}})
    EXPECT_EQ(frustum.MayShow(c.center, c.radius), c.mayShow)
        << c.center.x << " " << c.center.y << " " << c.center.z;
  glm::mat4 stretched = glm::scale(glm::translate(glm::mat4(1), glm::vec3(4, 0, 0)), glm::vec3(1, 3, 0.5f));
  // The largest axis scale counts, 3 * 0.5 = 1.5; the translation by 4 must not.
  EXPECT_FLOAT_EQ(BoundingRadius(stretched, 0.5f), 1.5f);
}

TEST_F(GameWindowTest, FocusLossPausesAndRegainResumesOnce) {
  Probe& probe = engine.scene().CreateGameObject("Probe").AddComponent<Probe>();
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  // Both losses are handled in this one pump, and the second finds the engine already paused. No
  // frame is run, so the pause hook is called from the pump itself.
  window->PumpEvents();
  EXPECT_TRUE(engine.applicationPaused());
  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  window->PumpEvents();
  EXPECT_FALSE(engine.applicationPaused());
  EXPECT_EQ(probe.pauses, (std::vector<bool>{true, false}));
}

TEST_F(GameWindowTest, ClosingEndsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(window->Run(5), 0);
}

TEST(GameWindowSafeAreaTest, SimulatedInsetsShrinkTheSafeArea) {
  engine::Engine engine;
  // The final 0 keeps a driver already chosen in the environment. SDL picks its driver when video
  // starts, so this has to come before the window is made.
  if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.hidden = true;
  options.width = 540;
  options.height = 960;
  options.safeAreaTop = 60;
  options.safeAreaBottom = 30;
  std::unique_ptr<GameWindow> window;
  try {
    window = std::make_unique<GameWindow>(engine, options);
  } catch (const WindowError& error) {
    GTEST_SKIP() << error.what();
  }
  // The origin is the lower left, so the bottom inset becomes y = 30 and both insets come off the
  // height: 960 - 60 - 30 = 870.
  EXPECT_EQ(engine::Screen::safeArea(), engine::Rect(0, 30, 540, 960 - 90));
}

// The game's start: the scene loads on another thread while the window opens without touching the engine,
// sees the window's screen size while it loads, and is drawn once the window is attached.
TEST(GameWindowAttachTest, SceneLoadedWhileTheWindowOpensIsDrawnOnceAttached) {
  if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Engine engine;
  WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.width = 360;
  options.height = 640;
  options.safeAreaTop = 40;
  // Puts a size in place that the checks below cannot mistake for the preset one.
  engine::Screen::SetResolution(1, 1);
  GameWindow::PresetScreen(options);
  EXPECT_EQ(engine::Screen::width(), 360);
  EXPECT_EQ(engine::Screen::height(), 640);
  EXPECT_EQ(engine::Screen::safeArea(), engine::Rect(0, 0, 360, 600));

  // The lambda returns 0 for a failure, which the ASSERT_GT after the window opens reports on the
  // test's own thread.
  std::future<size_t> loading = std::async(std::launch::async, [&engine]() -> size_t {
    if (engine::Engine::CurrentOrNull()) return 0;  // a new thread has no engine of its own
    engine::Engine::CurrentScope current(engine);
    if (&engine::Engine::Current() != &engine) return 0;
    engine::SceneLoader::LoadScene(engine, std::string(VILLAGE_FIXTURES_DIR) + "/render/golden_scene.json");
    return engine.scene().roots().size();
  });
  std::unique_ptr<GameWindow> window;
  try {
    window = std::make_unique<GameWindow>(options);
  } catch (const WindowError& error) {
    // The loader still works on engine, so it has to end before the test returns.
    loading.wait();
    GTEST_SKIP() << error.what();
  }
  EXPECT_EQ(engine.FindSystem<RenderSystem>(), nullptr) << "an unattached window keeps off the engine";
  // get() waits for the loader. Attach has to stay below it, or two threads would use the engine
  // at once.
  ASSERT_GT(loading.get(), 0u);

  window->Attach(engine);
  EXPECT_THROW(window->Attach(engine), std::logic_error);
  EXPECT_EQ(engine::Screen::width(), window->pixelWidth());
  window->RunFixedFrames(1);
  EXPECT_GT(window->stats().drawCalls, 0);
  EXPECT_GT(window->stats().meshInstances, 0u);
}

}  // namespace
}  // namespace backend
