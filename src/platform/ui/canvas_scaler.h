#pragma once
// How big the user interface is on screen. With ScaleWithScreenSize the layout is made for
// `referenceResolution` and scaled to the screen, matching its width (0), its height (1) or a blend
// in between (`matchWidthOrHeight`, blended in log space).
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  // Used by ConstantPixelSize.
  float scaleFactor = 1;

  // Screen pixels per user-interface unit for a screen of this size.
  float ComputeScaleFactor(Vector2 screenSize) const;
};

}  // namespace engine
