/*
 * Turns the screen's safe-area inset into a padding, computed once at construction, and applies it
 * to elements. The component and transform overloads look up the element's UITransform and pass it
 * to the overload that does the work. A later change of screen size needs a new adjuster.
 */
#include "shell/safe_area_adjuster.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace APP::Scripts::Utils {

// With a reference height of 1920, a screen height of 2400 and an inset of 100 pixels, the padding
// is 80 units.
SafeAreaAdjuster::SafeAreaAdjuster(const engine::CanvasScaler& canvasScaler)
    : _safeAreaTopPadding(canvasScaler.referenceResolution.y / float(engine::Screen::height()) *
                          InsetPixels()) {}

float SafeAreaAdjuster::InsetPixels() {
  const engine::Rect safe = engine::Screen::safeArea();
  const float below = safe.y;
  const float above = float(engine::Screen::height()) - (safe.y + safe.height);
  // Height 2400 with a safe area from 60 to 2300 gives 60 below and 100 above, so 100; the zero
  // rules out a negative inset.
  return std::max({below, above, 0.0f});
}

engine::UITransform* SafeAreaAdjuster::RectOf(engine::Transform* transform) {
  return transform ? transform->gameObject().GetComponent<engine::UITransform>() : nullptr;
}

void SafeAreaAdjuster::StretchSize(const engine::Component* component) const {
  if (component) StretchSize(&component->transform());
}

void SafeAreaAdjuster::StretchSize(engine::Transform* transform) const {
  if (engine::UITransform* rect = RectOf(transform)) StretchSize(rect);
}

void SafeAreaAdjuster::StretchSize(engine::UITransform* rectTransform) const {
  if (!rectTransform) return;
  // Adds to the current size, so a second call grows the element again.
  rectTransform->sizeDelta.y += _safeAreaTopPadding;
}

void SafeAreaAdjuster::AddOffsetPosition(const engine::Component* component) const {
  if (component) AddOffsetPosition(&component->transform());
}

void SafeAreaAdjuster::AddOffsetPosition(engine::Transform* transform) const {
  if (engine::UITransform* rect = RectOf(transform)) AddOffsetPosition(rect);
}

void SafeAreaAdjuster::AddOffsetPosition(engine::UITransform* rectTransform) const {
  if (!rectTransform) return;
  // At creation the canvas may not be laid out yet: place it first so the move is in screen pixels.
  rectTransform->RefreshLayoutFromRoot();
  engine::Transform& t = rectTransform->transform();
  const engine::Canvas* canvas = t.gameObject().GetComponentInParent<engine::Canvas>();
  // A padding of 80 at scale 1.25 moves the element 100 pixels; without a canvas one unit counts
  // as one pixel.
  const float pixels = _safeAreaTopPadding * (canvas ? canvas->scaleFactor() : 1.0f);
  engine::Vector3 position = t.position();
  t.SetPosition({position.x, position.y - pixels, position.z});
}

}  // namespace APP::Scripts::Utils
