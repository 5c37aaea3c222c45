/*
 * Holds the screen's size, safe area and density as a system of the current engine, reached by the
 * static functions through State(). Without an engine the getters return the defaults and the
 * setters do nothing. An explicitly set safe area is remembered by a flag, which decides whether a
 * resize clips it or replaces it with the full screen.
 */
#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/loop/engine.h"

namespace engine {
namespace {

// Screen state of one engine, so that every test and game starts from the defaults.
class ScreenState : public EngineSystem {
 public:
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool explicitSafeArea = false;
  Rect safeArea{0, 0, float(Screen::kDefaultWidth), float(Screen::kDefaultHeight)};
  float dpi = 160;
};

ScreenState* State() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->System<ScreenState>() : nullptr;
}

// Cuts an area to the screen: x 500 with width 100 on a screen 540 wide keeps x 500 and gets width
// 40.
Rect Clip(const Rect& area, int width, int height) {
  float x0 = std::clamp(area.x, 0.0f, float(width));
  float y0 = std::clamp(area.y, 0.0f, float(height));
  // Starting the range at x0 keeps the width from going negative; an area wholly off the screen
  // ends up with width 0.
  float x1 = std::clamp(area.xMax(), x0, float(width));
  float y1 = std::clamp(area.yMax(), y0, float(height));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

int Screen::width() {
  ScreenState* state = State();
  return state ? state->width : kDefaultWidth;
}

int Screen::height() {
  ScreenState* state = State();
  return state ? state->height : kDefaultHeight;
}

Rect Screen::safeArea() {
  ScreenState* state = State();
  return state ? state->safeArea : Rect(0, 0, kDefaultWidth, kDefaultHeight);
}

float Screen::dpi() {
  ScreenState* state = State();
  return state ? state->dpi : 160.0f;
}

void Screen::SetResolution(int width, int height) {
  ScreenState* state = State();
  if (!state) return;
  // At least one pixel each way, so that dividing by the screen size stays defined.
  state->width = std::max(1, width);
  state->height = std::max(1, height);
  state->safeArea = state->explicitSafeArea ? Clip(state->safeArea, state->width, state->height)
                                            : Rect(0, 0, float(state->width), float(state->height));
}

void Screen::SetSafeArea(const Rect& area) {
  ScreenState* state = State();
  if (!state) return;
  state->explicitSafeArea = true;
  // Stored as given; clipping happens only at the next SetResolution.
  state->safeArea = area;
}

void Screen::ResetSafeArea() {
  ScreenState* state = State();
  if (!state) return;
  state->explicitSafeArea = false;
  state->safeArea = Rect(0, 0, float(state->width), float(state->height));
}

void Screen::SetDpi(float dpi) {
  if (ScreenState* state = State()) state->dpi = dpi;
}

}  // namespace engine
