#include "platform/ui/label_keep_out.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(LabelKeepOut, fields) {}

namespace {

std::vector<LabelKeepOut*>& Shown() {
  static std::vector<LabelKeepOut*> shown;
  return shown;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

void LabelKeepOut::OnEnable() {
  if (std::find(Shown().begin(), Shown().end(), this) == Shown().end()) Shown().push_back(this);
}

void LabelKeepOut::OnDisable() {
  std::erase(Shown(), this);
}

LabelKeepOut::~LabelKeepOut() {
  std::erase(Shown(), this);
}

std::vector<const LabelKeepOut*> LabelKeepOut::ActiveElements() {
  std::vector<const LabelKeepOut*> elements;
  for (LabelKeepOut* area : Shown())
    if (area->isActiveAndEnabled()) elements.push_back(area);
  return elements;
}

std::vector<Rect> LabelKeepOut::ActiveRects() {
  std::vector<Rect> rects;
  for (LabelKeepOut* area : Shown())
    if (area->isActiveAndEnabled())
      if (const UITransform* rect = area->gameObject().GetComponent<UITransform>())
        rects.push_back(rect->screenRect());
  return rects;
}

std::vector<Rect> LabelKeepOut::ActiveRectsAndEdges(float width, float height, float margin) {
  std::vector<Rect> rects = ActiveRects();
  constexpr float kFar = 1e5f;
  rects.emplace_back(-kFar, -kFar, kFar + margin, 3 * kFar);            // left
  rects.emplace_back(width - margin, -kFar, kFar + margin, 3 * kFar);   // right
  rects.emplace_back(-kFar, -kFar, 3 * kFar, kFar + margin);            // bottom
  rects.emplace_back(-kFar, height - margin, 3 * kFar, kFar + margin);  // top
  return rects;
}

Vector2 LabelKeepOut::OffsetOutOf(const Rect& label, const std::vector<Rect>& rects) {
  auto overlapped = [&](Vector2 offset) -> const Rect* {
    const Rect moved(label.x + offset.x, label.y + offset.y, label.width, label.height);
    for (const Rect& area : rects)
      if (Overlap(moved, area)) return &area;
    return nullptr;
  };
  auto cost = [](Vector2 offset) { return std::abs(offset.x) + std::abs(offset.y); };
  // Moves out of one rectangle across each of its sides, then out of the next one it lands in: the
  // smallest move that ends clear of every rectangle (rectangles side by side or in a corner need two
  // or three moves). Each round moves on from the places the last one reached.
  if (!overlapped({0, 0})) return {0, 0};
  std::vector<Vector2> candidates{{0, 0}};
  size_t reached = 0;
  for (int round = 0; round < 3; ++round) {
    const size_t end = candidates.size();
    for (size_t i = std::exchange(reached, end); i < end; ++i) {
      const Vector2 offset = candidates[i];
      const Rect* area = overlapped(offset);
      if (!area) continue;
      const Rect moved(label.x + offset.x, label.y + offset.y, label.width, label.height);
      for (Vector2 exit : {Vector2{0, area->yMin() - moved.yMax()}, Vector2{0, area->yMax() - moved.yMin()},
                           Vector2{area->xMin() - moved.xMax(), 0}, Vector2{area->xMax() - moved.xMin(), 0}})
        candidates.push_back(offset + exit);
    }
  }
  const Vector2* best = nullptr;
  for (const Vector2& offset : candidates)
    if (!overlapped(offset) && (!best || cost(offset) < cost(*best))) best = &offset;
  return best ? *best : Vector2{0, 0};
}

}  // namespace engine
