#pragma once
// The height of the screen's safe-area inset in user-interface units, and two ways of applying it to
// an element: growing its height and lowering it on screen.
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/ui_transform.h"

namespace APP::Scripts::Utils {

class SafeAreaAdjuster {
 public:
  // Padding = reference height of the scaler ÷ screen height in pixels × the inset in pixels. The
  // inset is the larger of the safe area's y (the strip below it) and the strip above it, so a notch
  // at the top of the screen counts as well as a home-indicator strip at the bottom.
  explicit SafeAreaAdjuster(const engine::CanvasScaler& canvasScaler);
  // The inset in screen pixels that the padding stands for.
  static float InsetPixels();

  float safeAreaTopPadding() const { return _safeAreaTopPadding; }

  // Adds the padding to the height of the element's size delta. The component and transform forms do
  // nothing when the object has no rectangle.
  void StretchSize(const engine::Component* component) const;
  void StretchSize(engine::Transform* transform) const;
  void StretchSize(engine::UITransform* rectTransform) const;

  // Lowers the element's world position by the padding on the y axis, converted to screen pixels with
  // the scale of the element's canvas (the padding is in user-interface units, the position in pixels).
  void AddOffsetPosition(const engine::Component* component) const;
  void AddOffsetPosition(engine::Transform* transform) const;
  void AddOffsetPosition(engine::UITransform* rectTransform) const;

 private:
  static engine::UITransform* RectOf(engine::Transform* transform);
  float _safeAreaTopPadding;
};

}  // namespace APP::Scripts::Utils
