#pragma once
// The game's window: an SDL2 window in portrait (540 × 960 unless told), an OpenGL ES 3.0 context
// (desktop GL 3.3 core only when ES is unavailable), input from mouse, touch and keyboard, pause and
// resume when the window loses or regains focus or is minimised, and drawing of every frame.
//
// Create it before loading the scene, so that the scene starts with the window's screen size:
//
//   engine::Engine engine;
//   backend::GameWindow window(engine, options);      // throws backend::WindowError
//   engine::SceneLoader::LoadScene(engine, file);
//   window.Run();                                      // real clock until closed
//
// To load the scene while the window and its GL context open (the driver's start takes longest), open the
// window without an engine and attach it once the scene is in; PresetScreen first gives the loading scene
// the screen size the window will have:
//
//   backend::GameWindow::PresetScreen(options);
//   (load the scene on another thread)   backend::GameWindow window(options);
//   window.Attach(engine);
//
// Screenshots: open with `hidden` (works under SDL_VIDEODRIVER=offscreen or Xvfb), then
//   window.RunFixedFrames(frames);  window.SaveScreenshot("out.png");
#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "backend/render/frame_builder.h"
#include "backend/render/gl_renderer.h"

namespace engine {
class Engine;
}

namespace backend {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool hidden = false;
  bool resizable = true;
  bool vsync = true;
  std::string title = "Village";
  // Simulated screen insets in pixels (a notch at the top, a gesture bar at the bottom): the screen's
  // safe area leaves them out.
  int safeAreaTop = 0;
  int safeAreaBottom = 0;
  // Where the linked GL programs are kept between runs ("" for nowhere); written after the first frame
  // is shown.
  std::string programCacheFile;
  // The game's input comes from a replay: the window feeds no input and pauses for no loss of focus.
  bool scriptedInput = false;
};

// "540x960" → 540, 960. False for anything else (sizes must be 1 to 16384).
bool ParseSize(const std::string& text, int& width, int& height);

class GameWindow {
 public:
  // Opens the window and draws `engine`.
  GameWindow(engine::Engine& engine, const WindowOptions& options);
  // Opens the window without an engine: nothing of any engine is touched until Attach.
  explicit GameWindow(const WindowOptions& options);
  ~GameWindow();
  // Starts drawing `engine` (once): sets the screen size from the window and adds the render system.
  void Attach(engine::Engine& engine);
  // Sets the screen's size and safe area to those a window opened with `options` gets where the
  // drawable is the window's size (Attach sets the real ones).
  static void PresetScreen(const WindowOptions& options);
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Frames on the real clock until the window is closed or the game quits (or `maxSeconds` > 0 of real
  // time pass), paced to the target frame rate; returns the number of frames run.
  int Run(double maxSeconds = 0);
  // Handles pending events; false once closing was asked for.
  bool PumpEvents();
  // One frame of `delta` seconds, drawn and shown.
  void Frame(float delta);
  // `frames` frames of the fixed step without drawing, then one drawn frame (the last), not shown.
  void RunFixedFrames(int frames, float step = 1.0f / 60.0f);
  // Draws the current state now.
  void Draw();
  // Shows the frame drawn last (swaps buffers; nothing for hidden windows). Call it after each
  // engine frame when driving the engine yourself instead of through Frame() or Run().
  void Present();
  // While the application is paused no frame runs: the picture of the standing state (with its
  // paused layer) is drawn and shown again, so a window uncovered or shown again is never black.
  void ShowPaused();
  // Draws the current state and writes it as a PNG; false with a logged error naming the file.
  bool SaveScreenshot(const std::string& path);

  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  bool isOpenGLES() const { return es_; }
  // The context's version and renderer ("OpenGL ES 3.2 Mesa 22.3.6 / llvmpipe ...").
  std::string contextDescription() const;
  const RenderStats& stats() const;
  bool paused() const { return paused_; }

 private:
  void CreateWindowAndContext(const WindowOptions& options);
  void QuerySizes();
  static void ApplyScreen(int width, int height, int safeAreaTop, int safeAreaBottom);
  void UpdateSizes();
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void SetPaused(bool paused);
  void PaceFrame(uint64_t frameStart);

  engine::Engine* engine_ = nullptr;
  struct SdlState;
  std::unique_ptr<SdlState> sdl_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<FrameBuilder> builder_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int safeAreaTop_ = 0, safeAreaBottom_ = 0;
  bool es_ = true;
  bool hidden_ = false;
  bool paused_ = false;
  bool minimised_ = false;
  bool closing_ = false;
  bool shownOnce_ = false;
  bool scriptedInput_ = false;
};

}  // namespace backend
