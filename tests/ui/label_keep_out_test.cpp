#include "platform/ui/label_keep_out.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
