#pragma once
// Turns SDL's mouse, touch and keyboard events into the engine's input feeds, in screen pixels with
// the origin at the lower left.
#include <SDL.h>

#include "platform/input/key_code.h"

namespace backend {

class SdlInput {
 public:
  // Window size in SDL's units and the drawable size in pixels (they differ on high-density screens).
  void SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
  // Feeds the event if it is input; returns whether it was.
  bool Feed(const SDL_Event& event);
  static engine::KeyCode KeyFor(SDL_Scancode scancode);

 private:
  float ToPixelX(float windowX) const;
  float ToPixelY(float windowY) const;
  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
};

}  // namespace backend
