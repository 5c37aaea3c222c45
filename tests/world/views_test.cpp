// The level and stage views: when each raises the level, and what the gauge and texts show.
#include <gtest/gtest.h>

#include <memory>

#include "platform/log/log.h"
#include "platform/ui/slider.h"
#include "world/level_view.h"
#include "world/mini_world.h"
#include "world/stage_view.h"

namespace {

// A free function so that both the fixture and the restart test can use it. It wires the two texts
// and the gauge, and the tests call it before Begin() so that the view is there when the world
// starts.
StageView& AddStageView(MiniWorld& world) {
  auto& view = world.scene().CreateGameObject("StageView").AddComponent<StageView>();
  view.textExp.Reset(&world.scene().CreateGameObject("ExpText").AddComponent<engine::UIText>());
  view.levelText.Reset(&world.scene().CreateGameObject("LevelText").AddComponent<engine::UIText>());
  view.sliderExp.Reset(&world.scene().CreateGameObject("Gauge").AddComponent<engine::Slider>());
  return view;
}

// Fixture whose experience table has three rows: level 1 fills at 100 and level 2 at 250. The
// folder is declared before the world and so outlives it.
class ViewsTest : public testing::Test {
 protected:
  engine::UIText& Text(const std::string& name) {
    return world.scene().CreateGameObject(name).AddComponent<engine::UIText>();
  }
  LevelView& AddLevelView() {
    auto& view = world.scene().CreateGameObject("LevelView").AddComponent<LevelView>();
    view.expTableSo.Reset(world.table);
    view.levelText.Reset(&Text("LevelText"));
    return view;
  }
  // The leading :: is needed because this member hides the free function of the same name.
  StageView& AddStageView() { return ::AddStageView(world); }
  // Starts at 95 of the first level's 100.
  void BeginAt95() {
    world.AddArea({0, 0, 0}, 1);
    world.Begin();
    world.manager->AddExp(95, false);
  }

  TempDataFolder folder;
  MiniWorld world{{100, 250, 500}};
};

TEST_F(ViewsTest, LevelViewRaisesTheLevelAsSoonAsTheMaximumIsReached) {
  LevelView& view = AddLevelView();
  BeginAt95();
  engine::LogCapture log;
  world.manager->AddExp(10, false);
  EXPECT_TRUE(log.Contains("105/100"));
  EXPECT_EQ(world.manager->GetLevel(), 2);
  // Experience is not used up by a level: the 105 stays and is now measured against 250.
  EXPECT_EQ(world.manager->GetExp(), 105);
  EXPECT_EQ(view.levelText->text, "2");
  EXPECT_EQ(world.manager->GetCurrentLevelMaxExpSO(), 250);
}

TEST_F(ViewsTest, LevelViewRisesOneLevelPerGainAndStopsBeforeTheLastRow) {
  AddLevelView();
  BeginAt95();
  // 95 + 1000 = 1095 is past both 100 and 250, yet one gain raises the level by one.
  world.manager->AddExp(1000, false);
  EXPECT_EQ(world.manager->GetLevel(), 2);
  world.manager->AddExp(1, false);
  EXPECT_EQ(world.manager->GetLevel(), 2);  // three rows: the cap is 2
}

TEST_F(ViewsTest, StageViewFillsTheGaugeButWaitsForACompletingGain) {
  StageView& view = AddStageView();
  BeginAt95();
  world.engine().RunSeconds(1.6);
  // Pins the starting point at 95 of 100, so the midway bounds below do not depend on how the
  // earlier run ended.
  view.sliderExp->SetValue(0.95f);
  world.manager->AddExp(10, false);
  world.engine().RunSeconds(0.3);
  float midway = view.sliderExp->value();
  EXPECT_GT(midway, 0.95f);
  EXPECT_LT(midway, 1.0f);
  // std::stoi stops at the slash, so "98/100" gives 98.
  int counted = std::stoi(view.textExp->text);
  EXPECT_GT(counted, 95);
  EXPECT_LT(counted, 105);
  EXPECT_EQ(view.textExp->text.substr(view.textExp->text.find('/')), "/100");
  world.engine().RunSeconds(1.25);
  // 1.55 seconds after the gain the gauge stands full at 1.0 while the text shows the true 105.
  // The level stays at 1 because the gain was not a completing one.
  EXPECT_FLOAT_EQ(view.sliderExp->value(), 1.0f);
  EXPECT_EQ(view.textExp->text, "105/100");
  EXPECT_EQ(world.manager->GetLevel(), 1);

  // 105 + 10 = 115, and this time the gain is completing: the level rises once the gauge has run,
  // and gauge and text switch to the next row, 115 of 250.
  world.manager->AddExp(10, true);
  world.engine().RunSeconds(1.6);
  EXPECT_EQ(world.manager->GetLevel(), 2);
  EXPECT_EQ(view.levelText->text, "2");
  EXPECT_FLOAT_EQ(view.sliderExp->value(), 115.0f / 250.0f);
  EXPECT_EQ(view.textExp->text, "115/250");
}

TEST_F(ViewsTest, StageViewRaisesTheLevelWhenACompletingGainOverlapsAnEarlierOne) {
  StageView& view = AddStageView();
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.manager->AddExp(85, false);
  world.engine().RunSeconds(1.6);
  world.manager->AddExp(5, false);
  // Stops while the gauge of the 5 is still running, so the next gain starts during it.
  world.engine().RunSeconds(0.5);
  world.manager->AddExp(10, true);  // its gauge runs from 85 as well, to 95 of 100
  world.engine().RunSeconds(1.6);
  // The total is 85 + 5 + 10 = 100, which fills the level although the last gauge run ends at 95.
  // The decision therefore has to rest on the experience held, not on where the gauge stops.
  EXPECT_EQ(world.manager->GetLevel(), 2);
  EXPECT_EQ(view.levelText->text, "2");
  EXPECT_EQ(view.textExp->text, "100/250");
}

TEST_F(ViewsTest, StageViewIgnoresTheCompletingFlagWhileTheGaugeIsShort) {
  StageView& view = AddStageView();
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.manager->AddExp(50, true);
  world.engine().RunSeconds(1.6);
  EXPECT_EQ(world.manager->GetLevel(), 1);
  EXPECT_EQ(view.textExp->text, "50/100");
}

TEST_F(ViewsTest, StageViewStartsFromTheStoredProgress) {
  StageView& view = AddStageView();
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  // No time is run after Begin(), so the view has to be filled in by the start itself.
  EXPECT_EQ(view.textExp->text, "0/100");
  EXPECT_EQ(view.levelText->text, "1");
  EXPECT_FLOAT_EQ(view.sliderExp->value(), 0);
}

TEST_F(ViewsTest, CounterTextRoundsHalvesAwayFromZero) {
  // 104.5 is the telling row: rounding halves to even would give 104. It also shows that a count
  // above the maximum is not cut off.
  const std::tuple<double, int, const char*> table[] = {
      {95.4, 100, "95/100"}, {95.5, 100, "96/100"}, {104.5, 100, "105/100"}, {0.49, 60, "0/60"}};
  for (const auto& [count, maximum, text] : table) EXPECT_EQ(StageView::ExpText(count, maximum), text);
}

// The game is closed `secondsPlayed` after the last gain and started again from what was saved.
TEST(StageViewRestartTest, ACompletingGainCutShortByClosingTheGameRaisesTheLevelAtTheNextStart) {
  struct Case {
    bool completing;
    double secondsPlayed;
    int levelAfterRestart;
  };
  // Closed in the middle of the gauge run, closed after it, and a gain that was not completing,
  // which must not raise the level at the restart.
  for (const Case& c : {Case{true, 0.5, 2}, Case{true, 2.0, 2}, Case{false, 0.5, 1}}) {
    TempDataFolder folder;
    // Held by pointer so that the first world can be destroyed and a second one built while the
    // same folder stays.
    auto world = std::make_unique<MiniWorld>(std::vector<int>{100, 250, 500});
    world->AddArea({0, 0, 0}, 1);
    AddStageView(*world);
    world->Begin();
    world->manager->AddExp(95, false);
    world->engine().RunSeconds(1.6);
    world->manager->AddExp(10, c.completing);
    world->engine().RunSeconds(c.secondsPlayed);
    // Closes the first game before the second is built, so the second can draw on nothing but what
    // was saved.
    world.reset();

    world = std::make_unique<MiniWorld>(std::vector<int>{100, 250, 500});
    world->AddArea({0, 0, 0}, 1);
    StageView& view = AddStageView(*world);
    world->Begin();
    EXPECT_EQ(world->manager->GetLevel(), c.levelAfterRestart) << c.completing << " " << c.secondsPlayed;
    EXPECT_EQ(view.levelText->text, std::to_string(c.levelAfterRestart));
    // Both outcomes hold 95 + 10 = 105 experience; the level decides which maximum stands beside
    // it.
    EXPECT_EQ(view.textExp->text, c.levelAfterRestart == 2 ? "105/250" : "105/100");
    world.reset();
  }
}

}  // namespace
