/*
 * Registers canvases with the UI system and fits root screen canvases to the screen. Awake
 * registers and places the canvas; later UpdateRootPlacement calls work out the scale, compare it
 * and the current pose with the last placement, and write the transform and rectangle only when
 * something differs. Canvases nested in another take their scale from the topmost one, and
 * enabling or disabling a canvas marks the layout stale.
 */
#include "platform/ui/canvas.h"

#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(Canvas, fields) {
  fields
      .Field("renderMode", &Canvas::renderMode,
             fieldchecks::EnumBetween(RenderMode::ScreenSpaceOverlay, RenderMode::WorldSpace))
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("worldCamera", &Canvas::worldCamera);
}

// Uses the lookups that may return null, because the engine or its UI system can already be gone
// when a canvas is destroyed.
Canvas::~Canvas() {
  if (!registered_) return;
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto* system = engine->FindSystem<UISystem>()) system->Remove(*this);
}

void Canvas::Awake() {
  if (!registered_) {
    Engine::Current().System<UISystem>().Add(*this);
    registered_ = true;
  }
  if (!gameObject().GetComponent<UITransform>()) gameObject().AddComponent<UITransform>();
  UpdateRootPlacement();
}

namespace {
void MarkLayoutStale() {
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto* system = engine->FindSystem<UISystem>()) system->MarkLayoutStale();
}
}  // namespace

void Canvas::OnEnable() {
  MarkLayoutStale();
}

void Canvas::OnDisable() {
  MarkLayoutStale();
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

// Keeps climbing past the first canvas found, so with several nested canvases the topmost wins;
// without an ancestor canvas it returns this one.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) root = canvas;
  return root;
}

float Canvas::scaleFactor() const {
  // The root answers for itself, so this recurses once at most; a nested canvas's own render mode
  // and scaler have no say.
  if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
  if (renderMode == RenderMode::WorldSpace) return 1;
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  return scaler ? scaler->ComputeScaleFactor(Vector2(float(Screen::width()), float(Screen::height()))) : 1.0f;
}

Vector2 Canvas::size() const {
  if (isRootCanvas() && renderMode != RenderMode::WorldSpace)
    return ScreenSizeIn(Screen::width(), Screen::height(), scaleFactor());
  const UITransform* own = gameObject().GetComponent<UITransform>();
  if (!own) return Vector2(0);
  // A world-space root has no parent canvas to measure against, so its sizeDelta is taken as the
  // size itself.
  return isRootCanvas() ? own->sizeDelta : own->size();
}

// A root screen canvas's size in user-interface units: what size() gives, for a scale already known.
Vector2 Canvas::ScreenSizeIn(int width, int height, float scale) {
  return Vector2(float(width), float(height)) / scale;
}

// Exact float comparison works here because unchanged inputs give the same results again. The
// initial width of -1 matches no real screen, so the first call places the canvas.
bool Canvas::PlacedAsBefore(int width, int height, float scale) const {
  if (width != placedWidth_ || height != placedHeight_ || scale != placedScale_) return false;
  if (transform().WorldChangeStamp() != placedStamp_) return false;
  const UITransform* own = gameObject().GetComponent<UITransform>();
  return own && own->anchorMin == Vector2(0) && own->anchorMax == Vector2(0) && own->pivot == Vector2(0.5f) &&
         own->sizeDelta == ScreenSizeIn(width, height, scale) &&
         own->anchoredPosition == Vector2(width / 2.0f, height / 2.0f);
}

void Canvas::UpdateRootPlacement() {
  if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  float scale = scaleFactor();
  if (PlacedAsBefore(Screen::width(), Screen::height(), scale)) return;
  Transform& t = transform();
  t.SetPosition({Screen::width() / 2.0f, Screen::height() / 2.0f, 0});
  t.SetRotation(Quaternion(1, 0, 0, 0));
  // The scale turns units into pixels: on a 1600x1200 screen at scale 2 the rectangle is 800x600
  // units and the object sits at (800, 600, 0).
  t.SetLocalScale(Vector3(scale, scale, scale));
  // Placement can be asked for before this canvas woke (an element laid out early, at scene load):
  // its children measure themselves against this rectangle, so it must exist by then.
  UITransform* own = gameObject().GetComponent<UITransform>();
  if (!own) own = &gameObject().AddComponent<UITransform>();
  own->anchorMin = own->anchorMax = Vector2(0);
  own->pivot = Vector2(0.5f);
  own->sizeDelta = ScreenSizeIn(Screen::width(), Screen::height(), scale);
  own->anchoredPosition = Vector2(Screen::width() / 2.0f, Screen::height() / 2.0f);
  placedWidth_ = Screen::width();
  placedHeight_ = Screen::height();
  placedScale_ = scale;
  // Read last, after the writes above, since a stamp taken earlier could differ on the next check
  // and cause a placement every frame.
  placedStamp_ = t.WorldChangeStamp();
}

}  // namespace engine
