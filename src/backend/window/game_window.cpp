/*
 * Opens an SDL window with a GL context, draws an engine into it and closes both down in order.
 * Construction makes the context before the renderer, Attach connects the engine, and Run then
 * repeats PumpEvents, Frame and PaceFrame until something asks to stop. Window events only change
 * flags such as minimised_, paused_ and closing_, which the frame methods read. Running frames and
 * drawing use engine_ unchecked, so Attach must come first.
 */
#include "backend/window/game_window.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "backend/render/font_atlas.h"
#include "backend/render/render_system.h"
#include "backend/render/screenshot.h"
#include "backend/window/sdl_input.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/trace/trace.h"
#include "platform/ui/screen.h"

namespace backend {

// Both handles stay null until CreateWindowAndContext sets them, and the destructor tests each
// before freeing it.
struct GameWindow::SdlState {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SdlInput input;
};

// The outputs are written only after both halves pass, so a failed parse leaves the caller's
// values as they were.
bool ParseSize(const std::string& text, int& width, int& height) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
  auto number = [](const std::string& part, int& out) {
    // At most five digits keep atoi from overflowing: "99999" is converted and then refused by the
    // 16384 limit. A sign, a space or a second "x" fails the digit test.
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
      return false;
    out = std::atoi(part.c_str());
    return out >= 1 && out <= 16384;
  };
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

GameWindow::GameWindow(const WindowOptions& options) : sdl_(std::make_unique<SdlState>()) {
  safeAreaTop_ = std::max(0, options.safeAreaTop);
  safeAreaBottom_ = std::max(0, options.safeAreaBottom);
  hidden_ = options.hidden;
  scriptedInput_ = options.scriptedInput;
  engine::TraceSpan span("window start", "render");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw WindowError(std::string("cannot start the video system: ") + SDL_GetError());
  // Touches also arrive as mouse events, while the mouse makes no touch events.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  CreateWindowAndContext(options);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  builder_ = std::make_unique<FrameBuilder>(FontAtlas::Default());
  engine::TraceSpan setup("renderer setup", "render");
  // Needs es_, which CreateWindowAndContext has just set, along with a current context.
  renderer_ = std::make_unique<GlRenderer>(FontAtlas::Default(), es_, options.programCacheFile);
  QuerySizes();
  engine::Log::Info("window " + std::to_string(pixelWidth_) + "x" + std::to_string(pixelHeight_) + ", " +
                    contextDescription());
}

GameWindow::GameWindow(engine::Engine& engine, const WindowOptions& options) : GameWindow(options) {
  Attach(engine);
}

void GameWindow::Attach(engine::Engine& engine) {
  // Thrown before anything changes, so the first engine stays attached.
  if (engine_) throw std::logic_error("the window already draws an engine");
  engine_ = &engine;
  // Uses engine_, so it must follow the assignment above.
  UpdateSizes();
  RenderSystem& system = engine.System<RenderSystem>();
  system.Attach(engine, renderer_.get(), builder_.get());
  system.SetDrawing(true);
  // Focus can be lost before there is an engine; SetPaused then only keeps the flag, and the new
  // engine learns of it here.
  if (paused_) engine.SetApplicationPaused(true);
}

void GameWindow::PresetScreen(const WindowOptions& options) {
  ApplyScreen(options.width, options.height, std::max(0, options.safeAreaTop),
              std::max(0, options.safeAreaBottom));
}

GameWindow::~GameWindow() {
  // The render system was given plain pointers to the renderer and builder, so it must let go
  // before they are destroyed. An attached engine must therefore still exist at this point.
  if (engine_)
    if (auto* system = engine_->FindSystem<RenderSystem>()) system->Detach();
  // GL objects can be deleted only while their context exists, hence renderer, context, window,
  // video system in that order.
  renderer_.reset();
  if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
  if (sdl_->window) SDL_DestroyWindow(sdl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void GameWindow::CreateWindowAndContext(const WindowOptions& options) {
  engine::TraceSpan span("window and GL context", "render");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  struct Attempt {
    int profile, major, minor;
    bool es;
  };
  const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, true},
                              {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, false}};
  std::string failures;
  for (const Attempt& attempt : attempts) {
    // SDL applies GL attributes when a window is created, so each attempt resets them and makes a
    // window of its own.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, attempt.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, attempt.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt.minor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (sdl_->window) sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (sdl_->context) {
      SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
      es_ = attempt.es;
      if (!es_)
        engine::Log::Warning("OpenGL ES 3.0 is not available (" + failures + "); using desktop OpenGL 3.3");
      return;
    }
    // SDL's error is read before the window is destroyed, as another SDL call could replace it. A
    // window that failed to open also lands here, because the context is then still null.
    failures += std::string(attempt.es ? "ES 3.0: " : "GL 3.3: ") + SDL_GetError() + "; ";
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    sdl_->window = nullptr;
  }
  throw WindowError("cannot open an OpenGL window: " + failures);
}

std::string GameWindow::contextDescription() const {
  auto text = [](GLenum name) {
    const GLubyte* value = glGetString(name);
    // glGetString gives null on an error, and a std::string must not be built from null.
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
  };
  std::string version = text(GL_VERSION);
  // ES version strings already begin with "OpenGL ES"; desktop ones begin with the number.
  if (!es_) version = "OpenGL " + version;
  return version + " / " + text(GL_RENDERER);
}

const RenderStats& GameWindow::stats() const {
  return renderer_->stats();
}

void GameWindow::QuerySizes() {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(sdl_->window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(sdl_->window, &pixelWidth_, &pixelHeight_);
  // Without a usable drawable size, one window unit is taken as one pixel.
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0) {
    pixelWidth_ = windowWidth;
    pixelHeight_ = windowHeight;
  }
  sdl_->input.SetSizes(windowWidth, windowHeight, pixelWidth_, pixelHeight_);
}

void GameWindow::ApplyScreen(int width, int height, int safeAreaTop, int safeAreaBottom) {
  engine::Screen::SetResolution(width, height);
  // The rectangle starts at the lower left, so the bottom inset becomes its y: a height of 960
  // with 40 off the top and 20 off the bottom gives y 20 and height 900. Insets larger than the
  // screen give height 0.
  if (safeAreaTop > 0 || safeAreaBottom > 0)
    engine::Screen::SetSafeArea(engine::Rect(0, float(safeAreaBottom), float(width),
                                             float(std::max(0, height - safeAreaTop - safeAreaBottom))));
}

void GameWindow::UpdateSizes() {
  QuerySizes();
  ApplyScreen(pixelWidth_, pixelHeight_, safeAreaTop_, safeAreaBottom_);
  engine_->System<RenderSystem>().SetDrawableSize(pixelWidth_, pixelHeight_);
}

void GameWindow::SetPaused(bool paused) {
  // Repeated events for the same state stop here, so the engine hears only of changes.
  if (paused == paused_ || scriptedInput_) return;
  paused_ = paused;
  // A key or finger held now may be let go while another window has the focus, and its release
  // would never arrive here; it would stay pressed after resuming.
  if (paused) engine::Input::FeedReleaseAll();
  if (engine_) engine_->SetApplicationPaused(paused);
}

void GameWindow::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Focus alone does not resume a minimised window; a restored or shown event has to clear the
      // flag first.
      if (!minimised_) SetPaused(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      // A window opened hidden must still draw for screenshots, so being hidden does not count as
      // minimised.
      if (hidden_) break;
      minimised_ = true;
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised_ = false;
      // A window restored without focus stays paused until the focus event comes.
      if (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_INPUT_FOCUS) SetPaused(false);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      // Before Attach there is no engine to tell, and Attach reads the sizes itself.
      if (engine_) UpdateSizes();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      closing_ = true;
      break;
    default:
      break;
  }
}

bool GameWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      closing_ = true;
      continue;
    }
    if (event.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(event.window);
      continue;
    }
    if (event.type == SDL_APP_WILLENTERBACKGROUND) SetPaused(true);
    if (event.type == SDL_APP_DIDENTERFOREGROUND) SetPaused(false);
    if (!scriptedInput_) sdl_->input.Feed(event);
  }
  // closing_ is never cleared, so once closing was asked for, later calls return false too.
  return !closing_;
}

void GameWindow::Present() {
  {
    engine::TraceSpan span("present", "render");
    if (!hidden_) SDL_GL_SwapWindow(sdl_->window);
  }
  if (!shownOnce_) renderer_->SaveProgramCache();  // after the first picture, not before it
  shownOnce_ = true;
}

void GameWindow::Frame(float delta) {
  RenderSystem& system = engine_->System<RenderSystem>();
  // While minimised the engine still steps, but nothing is drawn or swapped.
  system.SetDrawing(!minimised_);
  engine_->Frame(delta);
  if (!minimised_) Present();
}

void GameWindow::ShowPaused() {
  if (minimised_) return;
  RenderSystem& system = engine_->System<RenderSystem>();
  system.SetDrawing(true);
  Draw();
  Present();
}

void GameWindow::PaceFrame(uint64_t frameStart) {
  int target = engine::Application::targetFrameRate();
  // With no picture to show, ten frames a second are enough.
  if (minimised_) target = 10;
  if (target <= 0) return;
  const double frequency = double(SDL_GetPerformanceFrequency());
  const double budget = 1.0 / target;
  for (;;) {
    double elapsed = double(SDL_GetPerformanceCounter() - frameStart) / frequency;
    double left = budget - elapsed;
    if (left <= 0) return;
    // Sleeps for most of the wait and spins through the rest, since SDL_Delay may oversleep. At 60
    // frames a second with 5 ms used, 11.67 ms are left: it sleeps 10 ms, then loops without
    // sleeping for about 1.67 ms.
    if (left > 0.002) SDL_Delay(Uint32((left - 0.001) * 1000));
  }
}

int GameWindow::Run(double maxSeconds) {
  const double frequency = double(SDL_GetPerformanceFrequency());
  uint64_t start = SDL_GetPerformanceCounter();
  uint64_t previous = start;
  int frames = 0;
  while (PumpEvents() && !engine_->quitRequested && !engine::Application::quitRequested()) {
    uint64_t now = SDL_GetPerformanceCounter();
    // Measured from frame start to frame start, so the pacing wait is included.
    float delta = float(double(now - previous) / frequency);
    previous = now;
    // Nothing has been measured before the first frame, so it gets an ordinary step instead of
    // almost zero.
    if (frames == 0) delta = 1.0f / 60.0f;
    Frame(delta);
    ++frames;
    // Tested before pacing, so the last frame does not wait.
    if (maxSeconds > 0 && double(SDL_GetPerformanceCounter() - start) / frequency >= maxSeconds) break;
    PaceFrame(now);
  }
  return frames;
}

void GameWindow::RunFixedFrames(int frames, float step) {
  RenderSystem& system = engine_->System<RenderSystem>();
  // Events are handled once and the result is ignored, so a request to close does not cut the run
  // short. With `frames` 3, two run undrawn and one drawn; with 0 none runs, but drawing is left
  // on.
  PumpEvents();
  system.SetDrawing(false);
  if (frames > 1) engine_->RunFrames(frames - 1, step);
  system.SetDrawing(true);
  if (frames > 0) engine_->RunFrames(1, step);
}

void GameWindow::Draw() {
  engine_->System<RenderSystem>().Draw();
}

bool GameWindow::SaveScreenshot(const std::string& path) {
  // Drawn afresh because a buffer swap leaves the back buffer's contents undefined.
  Draw();
  glFinish();
  std::vector<unsigned char> pixels = ReadFramebuffer(pixelWidth_, pixelHeight_);
  if (!WritePng(path, pixelWidth_, pixelHeight_, pixels)) {
    engine::Log::Error(path + ": cannot write the screenshot");
    return false;
  }
  engine::Log::Info("screenshot " + path + " (" + std::to_string(pixelWidth_) + "x" +
                    std::to_string(pixelHeight_) + ")");
  return true;
}

}  // namespace backend
