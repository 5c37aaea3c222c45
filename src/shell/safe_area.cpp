/*
 * Awake gives the panel a rectangle that other code can reach through rectTransform(), while the
 * per-frame Update does nothing.
 */
#include "shell/safe_area.h"

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/screen.h"

namespace APP::Scripts::Utils {

VILLAGE_COMPONENT_NAMED(SafeArea, "SafeArea", fields) {}

// Uses the object's own UITransform and adds one when it is missing, so after Awake the pointer
// has been set either way.
void SafeArea::Awake() {
  _rectTransform = gameObject().GetComponent<engine::UITransform>();
  if (!_rectTransform) _rectTransform = &gameObject().AddComponent<engine::UITransform>();
}

void SafeArea::Resize() {
  engine::Rect area = engine::Screen::safeArea();
  if (area == _lastSafeArea || !_rectTransform) return;
  _lastSafeArea = area;
  float width = float(engine::Screen::width());
  float height = float(engine::Screen::height());
  _rectTransform->anchorMin = {area.x / width, area.y / height};
  _rectTransform->anchorMax = {(area.x + area.width) / width, (area.y + area.height) / height};
}

}  // namespace APP::Scripts::Utils
