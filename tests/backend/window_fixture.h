#pragma once
// A hidden game window for tests. Without a display, SDL's offscreen driver is used (EGL on the
// software renderer); a machine that cannot open any GL window skips the test with the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "backend/window/game_window.h"
#include "platform/loop/engine.h"

namespace backend::testing {

inline std::unique_ptr<GameWindow> OpenHiddenWindow(engine::Engine& engine, int width = 540, int height = 960,
                                                    std::string* failure = nullptr) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.hidden = true;
  options.vsync = false;
  try {
    return std::make_unique<GameWindow>(engine, options);
  } catch (const WindowError& error) {
    if (failure) *failure = error.what();
    return nullptr;
  }
}

}  // namespace backend::testing
