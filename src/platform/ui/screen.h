#pragma once
// The screen the game is shown on: size in pixels, the safe area (the part not covered by a notch or
// rounded corners; lower-left origin) and the pixel density. The window sets them; headless runs and
// tests set them directly. Each engine starts with a 540 × 960 portrait screen and a full safe area.
#include "platform/ui/rect.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static Rect safeArea();
  static float dpi();

  // Resizing keeps a safe area that was set explicitly, clipped to the new size; otherwise the safe
  // area follows the full screen.
  static void SetResolution(int width, int height);
  static void SetSafeArea(const Rect& area);
  // Back to the full screen as the safe area.
  static void ResetSafeArea();
  static void SetDpi(float dpi);

  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
};

}  // namespace engine
