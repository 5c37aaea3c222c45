// Laying out only what changed: a still frame lays out nothing and gathers nothing; a value written
// straight into a rectangle, a direct move, a new element and a new parent each lay out what they
// move, to the same places a full layout gives.
#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiScene;

TEST(LayoutPlanTest, LaysOutOnlyWhatChangedAndPlacesItAsAFullLayoutWould) {
  UiScene ui(1080, 1920);
  UITransform& panel = ui.Element("Panel", {0.5f, 0.5f}, {0, 0}, {400, 200});
  UITransform& corner = ui.Element("Corner", {1, 1}, {-10, -10}, {20, 20}, &panel.transform());
  UITransform& centre = ui.Element("Centre", {0.5f, 0.5f}, {0, 0}, {20, 20}, &panel.transform());
  UITransform& other = ui.Element("Other", {0, 0}, {50, 50}, {20, 20});
  UISystem& system = ui.engine.System<UISystem>();
  ui.engine.RunFrames(1);
  const int gathered = system.layoutPlan().gatherCount();

  ui.engine.RunFrames(1);
  EXPECT_EQ(system.laidOutLastLayout(), 0) << "a still frame";
  EXPECT_EQ(system.layoutPlan().gatherCount(), gathered);

  panel.sizeDelta = {600, 200};  // written straight into the field
  ui.engine.RunFrames(1);
  EXPECT_EQ(system.laidOutLastLayout(), 3) << "the panel and both children (their parent frame grew)";
  EXPECT_FLOAT_EQ(corner.transform().position().x, 540 + 300 - 10);
  EXPECT_FLOAT_EQ(centre.transform().position().x, 540);

  other.transform().SetPosition({100, 120, 0});  // a direct move is taken in
  ui.engine.RunFrames(1);
  EXPECT_EQ(system.laidOutLastLayout(), 1);
  EXPECT_EQ(other.anchoredPosition, Vector2(100, 120));

  other.transform().SetParent(&panel.transform(), false);
  UITransform& added = ui.Element("Added", {0, 1}, {5, -5}, {10, 10}, &panel.transform());
  ui.engine.RunFrames(1);
  EXPECT_GT(system.layoutPlan().gatherCount(), gathered) << "the tree changed";
  EXPECT_FLOAT_EQ(added.transform().position().x, 540 - 300 + 5);
  EXPECT_FLOAT_EQ(other.transform().position().x, 540 - 300 + 100);

  // Whatever was skipped, a full layout finds nothing to move.
  std::vector<Vector3> before;
  for (UITransform* rect : {&panel, &corner, &centre, &other, &added})
    before.push_back(rect->transform().position());
  system.SetLayoutEverything(true);
  system.Layout();
  EXPECT_EQ(system.laidOutLastLayout(), 5);
  size_t i = 0;
  for (UITransform* rect : {&panel, &corner, &centre, &other, &added})
    EXPECT_EQ(rect->transform().position(), before[i++]) << rect->gameObject().name;
}

TEST(LayoutPlanTest, ASliderMovesItsFillOnlyWhenItsValueChanges) {
  UiScene ui(1080, 1920);
  UITransform& bar = ui.Element("Bar", {0.5f, 0.5f}, {0, 0}, {400, 40});
  UITransform& fill = ui.Element("Fill", {0, 0}, {0, 0}, {0, 0}, &bar.transform());
  Slider& slider = bar.gameObject().AddComponent<Slider>();
  slider.fillRect.Reset(&fill);
  slider.SetValue(0.25f);
  UISystem& system = ui.engine.System<UISystem>();
  ui.engine.RunFrames(2);
  EXPECT_EQ(system.laidOutLastLayout(), 0);
  EXPECT_FLOAT_EQ(fill.screenRect().width, 100);
  slider.SetValue(0.5f);
  ui.engine.RunFrames(1);
  EXPECT_EQ(system.laidOutLastLayout(), 1);
  EXPECT_FLOAT_EQ(fill.screenRect().width, 200);
}

}  // namespace
}  // namespace engine
