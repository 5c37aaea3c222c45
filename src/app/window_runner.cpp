#include "app/window_runner.h"

#include <SDL.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <future>
#include <memory>

#include "app/session.h"
#include "app/stop_signal.h"
#include "backend/audio/background_audio_output.h"
#include "backend/audio/sdl_audio_device.h"
#include "backend/device/sdl_rumble_device.h"
#include "backend/render/font_atlas.h"
#include "backend/render/frame_builder.h"
#include "backend/render/render_system.h"
#include "backend/window/game_window.h"
#include "platform/audio/audio_system.h"
#include "platform/loop/time.h"
#include "platform/storage/data_folder.h"

namespace app {
namespace {

constexpr float kFixedStep = 1.0f / 60.0f;

// Capturing or watching, a screenshot is of the played window's last frame; otherwise a screenshot run draws
// its frames unseen on the fixed clock.
bool ShotAtTheEnd(const RunOptions& options) {
  return !options.captureFile.empty() || options.watch;
}

backend::WindowOptions WindowOptionsFor(const RunOptions& options) {
  backend::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.hidden = !options.screenshot.empty() && !ShotAtTheEnd(options);
  windowOptions.scriptedInput = options.replaysCapture;
  windowOptions.safeAreaTop = options.safeAreaTop;
  windowOptions.safeAreaBottom = options.safeAreaBottom;
  windowOptions.programCacheFile = engine::DataFolder::Path() + "/gl_program_cache.bin";
  return windowOptions;
}

// Renders the requested frames on the fixed clock, drawing only the last, and saves it.
int TakeScreenshot(Session& session, backend::GameWindow& window, const std::string& path, bool quiet) {
  auto& render = session.engine().System<backend::RenderSystem>();
  int frames = std::max(1, session.FramesToRun(0, kFixedStep));
  window.PumpEvents();
  render.SetDrawing(false);
  for (int i = 0; i < frames - 1; ++i) session.Frame(kFixedStep);
  render.SetDrawing(true);
  session.Frame(kFixedStep);
  if (!window.SaveScreenshot(path)) return 1;
  if (!quiet)
    std::printf("screenshot: %s (%d x %d, %s)\n", path.c_str(), window.pixelWidth(), window.pixelHeight(),
                window.contextDescription().c_str());
  return 0;
}

// A captured or replayed run keeps its game on fixed steps: as many as the real time that passed asks for
// (at most kMaxCatchUp; a longer stall slows the game rather than jumping it), drawing the last. Returns the
// frames run.
constexpr int kMaxCatchUp = 4;
int FixedSteps(Session& session, backend::GameWindow& window, double& owed, int limit) {
  int steps = std::min(kMaxCatchUp, static_cast<int>(owed / kFixedStep));
  if (limit > 0) steps = std::min(steps, limit);
  owed = steps == kMaxCatchUp ? 0 : owed - steps * kFixedStep;
  auto& render = session.engine().System<backend::RenderSystem>();
  for (int i = 0; i < steps; ++i) {
    float step = kFixedStep;
    if (!session.BeginFrame(step)) return i;
    if (i + 1 < steps) {
      render.SetDrawing(false);
      session.engine().Frame(step);
    } else {
      window.Frame(step);
    }
    session.EndFrame();
  }
  return steps;
}

// Real-clock frames until the window closes, paced to the target frame rate; `afterFrame` runs after each
// shown frame.
void PlayInWindow(Session& session, backend::GameWindow& window, const std::function<void()>& afterFrame) {
  int limit = session.FramesToRun(0, kFixedStep);
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t previous = SDL_GetPerformanceCounter();
  double owed = 0;
  for (int frame = 0; limit == 0 || frame < limit;) {
    if (!window.PumpEvents() || session.engine().quitRequested || StopSignalReceived()) break;
    uint64_t now = SDL_GetPerformanceCounter();
    float delta =
        frame == 0 ? kFixedStep : static_cast<float>(static_cast<double>(now - previous) / frequency);
    previous = now;
    if (session.fixedSteps()) {
      owed += delta;
      const int ran = FixedSteps(session, window, owed, limit > 0 ? limit - frame : 0);
      if (ran == 0) {
        if (session.replaying() && session.PausedForGood()) break;
        SDL_Delay(session.engine().applicationPaused() ? 50 : 1);
        continue;
      }
      frame += ran;
      afterFrame();
      continue;
    }
    if (!session.BeginFrame(delta)) {
      window.ShowPaused();  // paused: no frames, the standing picture shown, an eye on the events
      SDL_Delay(50);
      continue;
    }
    ++frame;
    window.Frame(delta);  // draws unless minimised, and shows the picture
    session.EndFrame();
    afterFrame();
    int fps = session.engine().targetFrameRate > 0 ? session.engine().targetFrameRate : 60;
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    double budget = 1.0 / fps;
    if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
  }
}

// Opens the window while the scene loads on another thread: the GL driver's start is the longest part of
// the start, and neither touches the other (the window keeps off the engine until it is attached).
int OpenWindowAndLoad(Session& session, const backend::WindowOptions& windowOptions,
                      std::unique_ptr<backend::GameWindow>& window) {
  backend::GameWindow::PresetScreen(windowOptions);
  std::future<int> loading = std::async(std::launch::async, [&session] {
    engine::Engine::CurrentScope current(session.engine());
    int code = session.Load();
    if (code == 0) backend::FrameBuilder::PrepareGlyphs(session.engine(), backend::FontAtlas::Default());
    return code;
  });
  try {
    window = std::make_unique<backend::GameWindow>(windowOptions);
  } catch (...) {
    loading.wait();
    throw;
  }
  if (int code = loading.get()) return code;
  window->Attach(session.engine());
  return 0;
}

}  // namespace

int RunWindowed(const RunOptions& options) {
  Session session(options);
  try {
    std::unique_ptr<backend::GameWindow> window;
    if (int code = OpenWindowAndLoad(session, WindowOptionsFor(options), window)) return code;
    if (!options.screenshot.empty() && !ShotAtTheEnd(options)) {
      int code = TakeScreenshot(session, *window, options.screenshot, options.quiet);
      code = std::max(code, session.Stop());
      session.PrintSummary();
      return code;
    }
    // Controllers and the sound device are looked for after the first frame is shown; the sound device opens
    // on a thread of its own.
    auto& audioSystem = session.engine().System<engine::AudioSystem>();
    engine::SdlAudioDevice audio;
    std::unique_ptr<engine::BackgroundAudioOutput> output;
    PlayInWindow(session, *window, [&] {
      if (!output) {
        engine::SdlRumbleDevice::Install();  // vibration rumbles a game controller when one is present
        output = std::make_unique<engine::BackgroundAudioOutput>(audio);
      }
      output->Poll(audioSystem);
    });
    int code = 0;
    if (!options.screenshot.empty() && !window->SaveScreenshot(options.screenshot)) code = 1;
    code = std::max(code, session.Stop());
    audioSystem.SetOutput(nullptr);
    output.reset();  // waits for an opening still under way
    audio.Close();
    session.PrintSummary();
    return code;
  } catch (const backend::WindowError& error) {
    std::fprintf(stderr, "village: cannot open the window: %s\n(run headless with --headless)\n",
                 error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "village: the run failed: %s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace app
