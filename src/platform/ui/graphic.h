#pragma once
// Base of visible user-interface elements (texts, images). Drawn while enabled and active, in the
// order of the hierarchy within its canvas (later siblings on top). `raycastTarget` elements take
// pointer hits inside their rectangle.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class Canvas;
class UITransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  void Awake() override;

  // The element's rectangle (added when the object had none).
  UITransform& rectTransform();
  const UITransform* rectTransformOrNull() const;
  // The nearest canvas on this object or an ancestor.
  Canvas* canvas() const;
  void SetAlpha(float alpha) { color.a = alpha; }
  bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace engine
