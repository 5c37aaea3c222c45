#include "platform/ui/label_keep_out.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/shown_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(LabelKeepOut, fields) {}

namespace {

const std::vector<LabelKeepOut*>& Shown() {
  return ShownList<LabelKeepOut>::All();
}

// Rectangles sharing an edge do not overlap, nor do ones whose sides lie a rounding error apart (a
// label moved out of one rectangle across a side lands on that side).
constexpr float kTouching = 1e-3f;
bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() + kTouching < b.xMax() && b.xMin() + kTouching < a.xMax() &&
         a.yMin() + kTouching < b.yMax() && b.yMin() + kTouching < a.yMax();
}

}  // namespace

uint64_t LabelKeepOut::ShownGeneration() {
  return ShownList<LabelKeepOut>::Changes();
}

void LabelKeepOut::OnEnable() {
  ShownList<LabelKeepOut>::Show(this);
}

void LabelKeepOut::OnDisable() {
  ShownList<LabelKeepOut>::Hide(this);
}

LabelKeepOut::~LabelKeepOut() {
  ShownList<LabelKeepOut>::Forget(this);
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
    if (Rect rect; area->isActiveAndEnabled() && area->ScreenRect(rect)) rects.push_back(rect);
  return rects;
}

namespace {

// The root screen canvas on `object`, as a UITransform takes its size from it.
const Canvas* RootScreenCanvasOn(const GameObject& object) {
  const Canvas* canvas = object.GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() && canvas->renderMode != RenderMode::WorldSpace ? canvas : nullptr;
}

}  // namespace

bool LabelKeepOut::ScreenRect(Rect& out) const {
  if (!KeptStillHolds()) Keep();
  if (!kept_.own) return false;
  out = kept_.rect;
  return true;
}

bool LabelKeepOut::KeptStillHolds() const {
  if (!kept_.valid || kept_.componentsVersion != gameObject().scene().componentsVersion() ||
      kept_.transformStamp != transform().WorldChangeStamp())
    return false;
  for (size_t i = 0; i < kept_.chain.size(); ++i) {
    const UITransform& rect = *kept_.chain[i];
    if (!(kept_.frames[i] == Frame{rect.anchorMin, rect.anchorMax, rect.sizeDelta, rect.pivot})) return false;
  }
  return kept_.screen == Vector2(float(Screen::width()), float(Screen::height()));
}

void LabelKeepOut::Keep() const {
  kept_ = Kept{};
  kept_.valid = true;
  kept_.componentsVersion = gameObject().scene().componentsVersion();
  kept_.transformStamp = transform().WorldChangeStamp();
  kept_.own = gameObject().GetComponent<UITransform>();
  kept_.screen = Vector2(float(Screen::width()), float(Screen::height()));
  for (const UITransform* rect = kept_.own; rect; rect = rect->parentRect()) {
    kept_.chain.push_back(rect);
    kept_.frames.push_back({rect->anchorMin, rect->anchorMax, rect->sizeDelta, rect->pivot});
    if (RootScreenCanvasOn(rect->gameObject())) break;  // sized by the screen and the canvas's scale
  }
  if (kept_.own) kept_.rect = kept_.own->screenRect();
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

Vector2 LabelKeepOut::OffsetOutOf(const Rect& label, const std::vector<Rect>& rects, int rounds,
                                  float downwardCost) {
  auto overlapped = [&](Vector2 offset) -> const Rect* {
    const Rect moved(label.x + offset.x, label.y + offset.y, label.width, label.height);
    for (const Rect& area : rects)
      if (Overlap(moved, area)) return &area;
    return nullptr;
  };
  auto cost = [&](Vector2 offset) {
    return std::abs(offset.x) + (offset.y < 0 ? downwardCost : 1.0f) * std::abs(offset.y);
  };
  auto exits = [&](Vector2 offset, const Rect& area) {
    const Rect moved(label.x + offset.x, label.y + offset.y, label.width, label.height);
    return std::array<Vector2, 4>{
        Vector2{0, area.yMin() - moved.yMax()}, Vector2{0, area.yMax() - moved.yMin()},
        Vector2{area.xMin() - moved.xMax(), 0}, Vector2{area.xMax() - moved.xMin(), 0}};
  };
  // Moves out of one rectangle across each of its sides, then out of the next one it lands in: the
  // smallest move that ends clear of every rectangle (rectangles side by side or in a corner need two
  // or three moves; among other labels more, up to `rounds`); among equal moves the one found first.
  // Places are tried in the order they are found, and no place clear of the first rectangle costs
  // less than its cheapest way out: a clear place at that cost ends the search.
  const Rect* first = overlapped({0, 0});
  if (!first) return {0, 0};
  float least = std::numeric_limits<float>::max();
  for (const Vector2 exit : exits({0, 0}, *first)) least = std::min(least, cost(exit));
  struct Place {
    Vector2 offset;
    int moves;
  };
  std::vector<Place> places{{{0, 0}, 0}};
  std::optional<Vector2> best;
  for (size_t i = 0; i < places.size(); ++i) {
    const Place place = places[i];
    const Rect* area = i == 0 ? first : overlapped(place.offset);
    if (!area) {
      if (cost(place.offset) <= least) return place.offset;
      if (!best || cost(place.offset) < cost(*best)) best = place.offset;
      continue;
    }
    if (place.moves < rounds)
      for (const Vector2 exit : exits(place.offset, *area))
        places.push_back({place.offset + exit, place.moves + 1});
  }
  return best.value_or(Vector2{0, 0});
}

}  // namespace engine
