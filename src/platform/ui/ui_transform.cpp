/*
 * Works out an element's rectangle from its anchors, size and pivot within a parent frame, and
 * writes the resulting position to its transform. Sizes are not stored but computed on request,
 * climbing parent by parent until a screen canvas or the screen itself gives a size; callers that
 * already know the parent's frame hand it in and save the climb. Each layout records the values it
 * used, which later tell whether another is needed and whether the transform was moved directly in
 * between.
 */
#include "platform/ui/ui_transform.h"

#include <algorithm>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"

namespace engine {

VILLAGE_COMPONENT(UITransform, fields) {
  fields.Field("anchorMin", &UITransform::anchorMin)
      .Field("anchorMax", &UITransform::anchorMax)
      .Field("anchoredPosition", &UITransform::anchoredPosition)
      .Field("sizeDelta", &UITransform::sizeDelta)
      .Field("pivot", &UITransform::pivot);
}

Canvas* UITransform::RootScreenCanvas() const {
  // Found again when a component joined or left the scene, or the one found is on its way out (as
  // GetComponent passes over it).
  const uint64_t version = gameObject().scene().componentsVersion();
  // Finding no canvas is remembered too, so an element without one is searched once per version of
  // the component list.
  if (ownCanvasVersion_ != version || (ownCanvas_ && ownCanvas_->destroyRequested())) {
    ownCanvas_ = gameObject().GetComponent<Canvas>();
    ownCanvasVersion_ = version;
  }
  Canvas* canvas = ownCanvas_;
  // Tested on each call rather than remembered, so a change of render mode or of being root takes
  // effect at once.
  if (canvas && canvas->isRootCanvas() && canvas->renderMode != RenderMode::WorldSpace) return canvas;
  return nullptr;
}

void UITransform::Awake() {
  if (!RootScreenCanvas()) ApplyLayout();
}

// Looks only at the direct parent. If that has no rectangle the result is null and the element is
// laid out in the screen's frame, even when a rectangle lies further up.
UITransform* UITransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<UITransform>() : nullptr;
}

UITransform::ParentFrame UITransform::ScreenFrame() {
  return {Vector2(float(Screen::width()), float(Screen::height())), Vector2(0.5f)};
}

UITransform::ParentFrame UITransform::FrameOfParent() const {
  if (UITransform* parent = parentRect()) return {parent->size(), parent->pivot};
  return ScreenFrame();
}

Vector2 UITransform::ParentSize() const {
  return FrameOfParent().size;
}

Vector2 UITransform::SizeIn(const ParentFrame& parent) const {
  if (Canvas* canvas = RootScreenCanvas()) return canvas->size();
  // In a parent 400 wide, anchors at 0.25 and 0.75 with a `sizeDelta` of -20 give 400 * 0.5 - 20 =
  // 180. Where both anchors are equal, `sizeDelta` is the whole size.
  return parent.size * (anchorMax - anchorMin) + sizeDelta;
}

Vector2 UITransform::size() const {
  return SizeIn(FrameOfParent());
}

// In local space, whose origin is the pivot: 200 wide with a pivot of 0.5 runs from -100 to 100.
Rect UITransform::rect() const {
  Vector2 extent = size();
  return {-pivot.x * extent.x, -pivot.y * extent.y, extent.x, extent.y};
}

// The point `anchoredPosition` is measured from, in the parent's local space. For a parent 400
// wide with pivot 0.5, the left side is at -200; anchors 0.25 and 0.75 with an own pivot of 0 pick
// 0.25, so the point is -200 + 100 = -100.
Vector2 UITransform::AnchorReference(const ParentFrame& parent) const {
  Vector2 parentMin = -parent.pivot * parent.size;
  Vector2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  return parentMin + anchor * parent.size;
}

void UITransform::TakeInDirectMove(const ParentFrame& parent) {
  if (!applied_) return;
  Vector3 local = transform().localPosition();
  // A transform moved since the last layout is turned back into an anchored position, so that the
  // layout keeps the move instead of undoing it. If `anchoredPosition` was changed as well, it
  // wins and the move is dropped.
  if (anchoredPosition == lastAnchoredPosition_ && local != lastLocalPosition_)
    anchoredPosition = Vector2(local) - AnchorReference(parent);
}

void UITransform::ApplyLayout() {
  ApplyLayout(FrameOfParent());
}

UITransform::ParentFrame UITransform::ApplyLayout(const ParentFrame& parent) {
  if (Canvas* canvas = RootScreenCanvas()) return {canvas->size(), pivot};
  // Has to come before the position is written and recorded below, after which a direct move could
  // no longer be told apart.
  TakeInDirectMove(parent);
  Vector2 reference = AnchorReference(parent);
  // Starts from the present position so that z, which the layout does not decide, is kept.
  Vector3 local = transform().localPosition();
  local.x = reference.x + anchoredPosition.x;
  local.y = reference.y + anchoredPosition.y;
  transform().SetLocalPosition(local);
  applied_ = true;
  lastAnchoredPosition_ = anchoredPosition;
  lastLocalPosition_ = local;
  laidAnchorMin_ = anchorMin;
  laidAnchorMax_ = anchorMax;
  laidSizeDelta_ = sizeDelta;
  laidPivot_ = pivot;
  laidParent_ = parent;
  return FrameIn(parent);
}

// Compares everything the layout follows from with what the last one recorded. A rectangle never
// laid out gives false.
bool UITransform::LaidOutFor(const ParentFrame& parent) const {
  return applied_ && anchoredPosition == lastAnchoredPosition_ &&
         transform().localPosition() == lastLocalPosition_ && anchorMin == laidAnchorMin_ &&
         anchorMax == laidAnchorMax_ && sizeDelta == laidSizeDelta_ && pivot == laidPivot_ &&
         parent.size == laidParent_.size && parent.pivot == laidParent_.pivot;
}

void UITransform::RefreshLayoutFromRoot() {
  std::vector<UITransform*> chain;
  for (Transform* t = &transform(); t; t = t->parent())
    if (UITransform* rect = t->gameObject().GetComponent<UITransform>()) chain.push_back(rect);
  // The root's placement goes first, as the sizes below it derive from the canvas's size.
  if (Canvas* canvas = gameObject().GetComponentInParent<Canvas>(true))
    canvas->rootCanvas()->UpdateRootPlacement();
  // The chain was gathered upwards and is applied from the top down, ending with this element.
  // Ancestors without a rectangle are passed over.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyLayout();
}

Vector2 UITransform::GetAnchoredPosition() {
  TakeInDirectMove(FrameOfParent());
  // Marks the move as taken in. Otherwise the new value would look like one set by code, and a
  // further move of the transform would be ignored.
  if (applied_) lastAnchoredPosition_ = anchoredPosition;
  return anchoredPosition;
}

void UITransform::SetAnchoredPosition(Vector2 value) {
  anchoredPosition = value;
  ApplyLayout();
}

void UITransform::SetSizeWithCurrentAnchors(int axis, float value) {
  int i = axis == 0 ? 0 : 1;
  // The size formula solved for `sizeDelta`: a width of 180 in a parent 400 wide with anchors 0.25
  // and 0.75 gives 180 - 200 = -20. The transform is not touched here.
  sizeDelta[i] = value - ParentSize()[i] * (anchorMax[i] - anchorMin[i]);
}

std::array<Vector3, 4> UITransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  // Lower left, upper left, upper right, lower right.
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

// The upright box around the four corners, with world x and y taken as pixels. For a rotated
// element it is larger than the element: a square of side 100 turned by 45 degrees gives about
// 141.
Rect UITransform::screenRect() const {
  auto corners = GetWorldCorners();
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vector3& corner : corners) {
    x0 = std::min(x0, corner.x);
    x1 = std::max(x1, corner.x);
    y0 = std::min(y0, corner.y);
    y1 = std::max(y1, corner.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Tested in local space, so a rotated element is hit only within its real outline; points on the
// sides count as inside.
bool UITransform::ContainsScreenPoint(Vector2 screenPoint) const {
  Vector2 local = ScreenPointToLocalPoint(screenPoint);
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 UITransform::ScreenPointToLocalPoint(Vector2 screenPoint) const {
  return Vector2(transform().InverseTransformPoint({screenPoint.x, screenPoint.y, transform().position().z}));
}

}  // namespace engine
