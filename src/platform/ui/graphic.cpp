/*
 * Ties a visible element to its rectangle and its canvas: Awake makes sure a UITransform exists,
 * adding one if needed.
 */
#include "platform/ui/graphic.h"

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_transform.h"

namespace engine {

void Graphic::Awake() {
  rectTransform();
}

UITransform& Graphic::rectTransform() {
  if (UITransform* existing = gameObject().GetComponent<UITransform>()) return *existing;
  return gameObject().AddComponent<UITransform>();
}

// Never adds a rectangle, unlike rectTransform(), so callers must handle null.
const UITransform* Graphic::rectTransformOrNull() const {
  return gameObject().GetComponent<UITransform>();
}

Canvas* Graphic::canvas() const {
  return gameObject().GetComponentInParent<Canvas>(true);
}

}  // namespace engine
