#include "platform/ui/label_keep_out.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ui/ui_fixture.h"

namespace engine {
namespace {

TEST(LabelKeepOutTest, LabelsLeaveTheRectanglesTheShortestWay) {
  const Rect topBar(0, 860, 540, 100);  // across the top of a 540 x 960 screen
  const Rect panel(0, 500, 140, 360);   // a column on the left under it
  struct Case {
    const char* what;
    Rect label;
    Vector2 expected;
  };
  // Rectangles are x, y, width, height with y upwards. In the last case the label spans y 855 to
  // 875 and x 120 to 180: 15 down clears the bar at 860, then 20 right clears the panel at 140.
  const Case cases[] = {
      {"clear of both", Rect(200, 400, 80, 20), {0, 0}},
      {"dipping into the bar from below", Rect(200, 850, 80, 20), {0, -10}},
      {"touching the bar's edge only", Rect(200, 840, 80, 20), {0, 0}},
      {"mostly under the panel's right edge", Rect(100, 600, 80, 20), {40, 0}},
      {"just inside the panel's left edge", Rect(-70, 600, 80, 20), {-10, 0}},
      {"under the corner of both: out of the bar, then out of the panel", Rect(120, 855, 60, 20), {20, -15}},
  };
  for (const Case& c : cases) {
    const Vector2 offset = LabelKeepOut::OffsetOutOf(c.label, {topBar, panel});
    EXPECT_FLOAT_EQ(offset.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(offset.y, c.expected.y) << c.what;
  }
}

// A label in the screen's lower right corner with another label beside it: out of the bottom edge,
// the right edge, then up over its neighbour; moving down counts triple, so never down.
TEST(LabelKeepOutTest, AmongLabelsTheWayOutMayTakeMoreMovesAndRatherGoesUp) {
  std::vector<Rect> rects = LabelKeepOut::ActiveRectsAndEdges(540, 960, 4);
  rects.push_back(Rect(174, 4, 204, 69));  // the label drawn before it
  const Rect label(419, -57, 176, 69);
  const Vector2 offset = LabelKeepOut::OffsetOutOf(label, rects, 5, 3);
  EXPECT_FLOAT_EQ(offset.x, -59);
  EXPECT_FLOAT_EQ(offset.y, 130);
}

// The search as it was before it stopped early: every place up to three moves, the cheapest clear
// one (the first among equals).
Vector2 EveryPlaceSearched(const Rect& label, const std::vector<Rect>& rects) {
  auto overlapped = [&](Vector2 offset) -> const Rect* {
    const Rect moved(label.x + offset.x, label.y + offset.y, label.width, label.height);
    for (const Rect& area : rects)
      if (moved.xMin() + 1e-3f < area.xMax() && area.xMin() + 1e-3f < moved.xMax() &&
          moved.yMin() + 1e-3f < area.yMax() && area.yMin() + 1e-3f < moved.yMax())
        return &area;
    return nullptr;
  };
  auto cost = [](Vector2 offset) { return std::abs(offset.x) + std::abs(offset.y); };
  if (!overlapped({0, 0})) return {0, 0};
  std::vector<Vector2> candidates{{0, 0}};
  size_t reached = 0;
  for (int round = 0; round < 3; ++round) {
    const size_t end = candidates.size();
    for (size_t i = reached; i < end; ++i) {
      const Rect* area = overlapped(candidates[i]);
      if (!area) continue;
      const Rect moved(label.x + candidates[i].x, label.y + candidates[i].y, label.width, label.height);
      for (Vector2 exit : {Vector2{0, area->yMin() - moved.yMax()}, Vector2{0, area->yMax() - moved.yMin()},
                           Vector2{area->xMin() - moved.xMax(), 0}, Vector2{area->xMax() - moved.xMin(), 0}})
        candidates.push_back(candidates[i] + exit);
    }
    reached = end;
  }
  const Vector2* best = nullptr;
  for (const Vector2& offset : candidates)
    if (!overlapped(offset) && (!best || cost(offset) < cost(*best))) best = &offset;
  return best ? *best : Vector2{0, 0};
}

// The search stops at the first clear place that costs no more than the cheapest way out of the first
// rectangle met: on random interfaces (with the screen's edges) it gives what searching every place
// gives.
TEST(LabelKeepOutTest, StoppingEarlyFindsWhatSearchingEveryPlaceFinds) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> along(-40, 580), up(-40, 1000), size(10, 300);
  int moved = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<Rect> rects;
    for (int i = 0, n = 1 + trial % 5; i < n; ++i)
      rects.emplace_back(along(random), up(random), size(random), size(random) / 3);
    if (trial % 2) {
      constexpr float kFar = 1e5f;
      rects.emplace_back(-kFar, -kFar, kFar + 4, 3 * kFar);
      rects.emplace_back(536, -kFar, kFar + 4, 3 * kFar);
      rects.emplace_back(-kFar, -kFar, 3 * kFar, kFar + 4);
      rects.emplace_back(-kFar, 956, 3 * kFar, kFar + 4);
    }
    const Rect label(along(random), up(random), size(random) / 2, 30);
    const Vector2 expected = EveryPlaceSearched(label, rects),
                  found = LabelKeepOut::OffsetOutOf(label, rects);
    // Equal but for the rounding error two sides may lie apart and still touch.
    ASSERT_NEAR(found.x, expected.x, 2e-3f) << "trial " << trial;
    ASSERT_NEAR(found.y, expected.y, 2e-3f) << "trial " << trial;
    if (expected != Vector2(0)) ++moved;
  }
  EXPECT_GT(moved, 500);
}

// The kept screen rectangle follows every change it depends on, and matches the element's own.
TEST(LabelKeepOutTest, TheKeptRectangleFollowsTheElementItsParentsTheCanvasAndTheScreen) {
  testing::UiScene ui(540, 960);
  Engine::CurrentScope scope(ui.engine);
  UITransform& panel = ui.Element("Panel", {0.5f, 1}, {0, -100}, {800, 300});
  UITransform& bar = ui.Element("Bar", {0, 0}, {0, 0}, {0, 80}, &panel.transform());
  bar.anchorMax = {1, 0};
  LabelKeepOut& keepOut = bar.gameObject().AddComponent<LabelKeepOut>();
  ui.engine.RunFrames(1);
  const std::vector<std::pair<std::string, std::function<void()>>> changes{
      {"nothing", [] {}},
      {"the bar moved",
       [&] {
         bar.SetAnchoredPosition({10, 5});
       }},
      {"the panel moved",
       [&] {
         panel.SetAnchoredPosition({-40, -200});
       }},
      {"the panel grew",
       [&] {
         panel.sizeDelta = {900, 300};
       }},
      {"the bar's anchors",
       [&] {
         bar.anchorMin = {0.25f, 0};
       }},
      {"the bar's pivot",
       [&] {
         bar.pivot = {0, 0};
       }},
      {"the screen", [&] { Screen::SetResolution(1080, 1920); }},
      {"the canvas scale",
       [&] {
         ui.scaler->referenceResolution = {540, 960};
       }},
  };
  for (const auto& [what, change] : changes) {
    change();
    ui.engine.RunFrames(1);
    Rect kept;
    ASSERT_TRUE(keepOut.ScreenRect(kept)) << what;
    EXPECT_EQ(kept, bar.screenRect()) << what;
  }
}

}  // namespace
}  // namespace engine
