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

  // Screen pixels per user-interface unit for a screen of this size. Asked for several times a frame:
  // the last answer is kept with what it was worked out from (the values are public, so they are
  // compared).
  float ComputeScaleFactor(Vector2 screenSize) const;

 private:
  struct Inputs {
    Vector2 screen;
    ScaleMode mode;
    Vector2 reference;
    ScreenMatchMode matchMode;
    float match;
    float constantFactor;
    bool operator==(const Inputs&) const = default;
  };
  float WorkOutScaleFactor(Vector2 screenSize) const;
  mutable Inputs lastInputs_{
      Vector2(-1), ScaleMode::ConstantPixelSize, Vector2(0), ScreenMatchMode::MatchWidthOrHeight, 0, 0};
  mutable float lastFactor_ = 1;
};

}  // namespace engine
