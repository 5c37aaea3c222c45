// The guidance on the village scene, run on the fixed clock: the goal arrow and marker, the hint
// line, the coin counter and the first-minute hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "guidance/carried_coins_text.h"
#include "guidance/exp_floaters.h"
#include "guidance/first_minute_hand.h"
#include "guidance/full_bar_pulse.h"
#include "guidance/goal_guide.h"
#include "guidance/hint_line.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/label_keep_out.h"
#include "settings/player_settings.h"
#include "settings/text_table.h"
#include "village/player.h"
#include "village/tags.h"
#include "world/house.h"
#include "world/village_session.h"
#include "world/world_manager.h"

namespace {

class GuidanceSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    PlayerSettings::Current().SetLanguageOverride(Language::Japanese);
    session.Start();
  }
  void TearDown() override { PlayerSettings::Current().SetLanguageOverride(std::nullopt); }

  template <class T>
  T& Find() {
    T* found = session.engine().scene().FindObjectOfType<T>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  engine::Transform& PlayerAt(const engine::Vector3& place) {
    engine::Transform& player = Find<Player>().transform();
    player.SetPosition(place);
    return player;
  }
  // The price-board zone of the first land chunk still for sale.
  engine::GameObject* ChunkBoard() {
    for (engine::GameObject* zone : session.engine().scene().FindGameObjectsWithTag(Tags::kChunkTrigger))
      if (Chunk* chunk = zone->GetComponentInParent<Chunk>(); chunk && !chunk->IsUnlocked()) return zone;
    return nullptr;
  }

  VillageSession session;
};

TEST_F(GuidanceSceneTest, ArrowAndMarkerLeadToAFarGoalTheArrowHidesWhenItIsNearAndInView) {
  GoalGuide& guide = Find<GoalGuide>();
  session.Give(CropType::Coin, 40);
  session.RunSeconds(0.5);
  ASSERT_TRUE(guide.goal().has_value());
  const engine::Vector3 goal = guide.goal()->position;

  // Far from the goal: the arrow lies at the feet, turned toward the goal.
  engine::Vector3 away = goal + engine::Vector3(0, 0, 20);
  engine::Transform& player = PlayerAt(away);
  session.RunSeconds(0.5);
  ASSERT_TRUE(guide.goal().has_value());
  const engine::Vector3 target = guide.goal()->position;
  const engine::Vector3 feet = player.position();
  ASSERT_TRUE(guide.arrowShown()) << play::GoalKindName(guide.goal()->kind) << " at " << target.x << ","
                                  << target.z << " player " << feet.x << "," << feet.z << " from " << goal.x
                                  << "," << goal.z;
  // The goal lies below the screen (behind the camera's view): the arrow alone leads there.
  EXPECT_FALSE(guide.markerShown());
  engine::Vector3 fromFeet = guide.arrow->position() - feet;
  fromFeet.y = 0;
  EXPECT_LT(engine::math::Magnitude(fromFeet), 2.5f);
  engine::Vector3 toGoal = target - feet;
  toGoal.y = 0;
  EXPECT_GT(glm::dot(engine::math::Normalized(fromFeet), engine::math::Normalized(toGoal)), 0.0f)
      << "the arrow points away from the goal";

  // Near and in view: the arrow has done its work, the marker hangs over the goal.
  PlayerAt(target - engine::Vector3(0, 0, 3.5f));
  session.RunSeconds(0.5);
  ASSERT_TRUE(guide.goal().has_value());
  ASSERT_FALSE(guide.goal()->IsAt(player.position()));
  EXPECT_FALSE(guide.arrowShown());
  ASSERT_TRUE(guide.markerShown());
  const engine::Vector3 marker = guide.marker->position();
  EXPECT_NEAR(marker.x, target.x, 0.01f);
  EXPECT_NEAR(marker.z, target.z, 0.01f);
  EXPECT_GT(marker.y, target.y + 1.0f);

  // Standing at the goal: nothing to show.
  PlayerAt(target + engine::Vector3(0, 0.2f, 0));
  session.RunSeconds(0.5);
  EXPECT_FALSE(guide.arrowShown());
  EXPECT_FALSE(guide.markerShown());
}

// A goal far up the screen would put its marker under the top bar or beyond the screen's edge: it
// is moved down clear of the bar (and of every other piece of the interface that labels keep out
// of), onto the screen, in line with the goal.
TEST_F(GuidanceSceneTest, TheMarkerOverAFarGoalStaysClearOfTheTopBar) {
  GoalGuide& guide = Find<GoalGuide>();
  session.Give(CropType::Coin, 40);
  session.RunSeconds(0.5);
  ASSERT_TRUE(guide.goal().has_value());
  const engine::Vector3 goal = guide.goal()->position;
  const engine::Vector2 size = guide.marker->gameObject().GetComponent<engine::SpriteRenderer>()->drawSize();
  int moved = 0;
  for (float behind : {8.0f, 10.0f, 12.0f, 14.0f, 16.0f}) {
    SCOPED_TRACE(behind);
    PlayerAt(goal - engine::Vector3(0, 0, behind));
    session.RunSeconds(0.5);
    ASSERT_TRUE(guide.markerShown());
    const engine::Camera& camera = *engine::Camera::main();
    const engine::Vector3 at = guide.marker->position();
    engine::Vector3 across = camera.transform().right();
    across.y = 0;
    across = engine::math::Normalized(across) * (size.x / 2);
    const engine::Vector3 up(0, size.y / 2, 0);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const engine::Vector3& corner :
         {at - across - up, at - across + up, at + across - up, at + across + up}) {
      const engine::Vector3 screen = camera.WorldToScreenPoint(corner);
      minX = std::min(minX, screen.x);
      maxX = std::max(maxX, screen.x);
      minY = std::min(minY, screen.y);
      maxY = std::max(maxY, screen.y);
    }
    const std::vector<engine::Rect> keepOut = engine::LabelKeepOut::ActiveRects();
    ASSERT_FALSE(keepOut.empty());
    for (const engine::Rect& area : keepOut)
      EXPECT_FALSE(minX < area.xMax() - 0.5f && area.xMin() < maxX - 0.5f && minY < area.yMax() - 0.5f &&
                   area.yMin() < maxY - 0.5f)
          << "marker " << minX << ".." << maxX << " x " << minY << ".." << maxY << " under " << area.xMin()
          << ".." << area.xMax() << " x " << area.yMin() << ".." << area.yMax();
    EXPECT_LE(maxY, static_cast<float>(camera.pixelHeight()) + 0.5f) << "kept on the screen";
    EXPECT_NEAR(at.x, goal.x, 0.01f) << "moved straight down the screen";
    if (std::abs(at.z - goal.z) > 0.01f) ++moved;
  }
  EXPECT_GT(moved, 0) << "no goal was far enough up the screen to reach the top bar";
}

// The marker's place is searched for again only when something it depends on moved: standing still
// (the camera settled) it is kept frame after frame; a step of the player moves the view.
TEST_F(GuidanceSceneTest, TheMarkersPlaceIsSearchedForOnlyWhenTheViewMoved) {
  GoalGuide& guide = Find<GoalGuide>();
  session.Give(CropType::Coin, 40);
  session.RunSeconds(0.5);
  ASSERT_TRUE(guide.goal().has_value());
  PlayerAt(guide.goal()->position - engine::Vector3(0, 0, 4));
  session.RunSeconds(3);  // the camera catches up
  ASSERT_TRUE(guide.markerShown());
  const int settled = guide.markerSearches();
  session.RunSeconds(1);
  EXPECT_EQ(guide.markerSearches(), settled);
  EXPECT_TRUE(guide.markerShown());

  PlayerAt(Find<Player>().transform().position() + engine::Vector3(0.5f, 0, 0));
  session.RunSeconds(0.5);
  EXPECT_GT(guide.markerSearches(), settled);
}

TEST_F(GuidanceSceneTest, BoardWithNothingToPayNamesWhatItNeeds) {
  HintLine& hint = Find<HintLine>();
  engine::GameObject* board = ChunkBoard();
  ASSERT_NE(board, nullptr);
  Chunk& chunk = *board->GetComponentInParent<Chunk>();
  ASSERT_EQ(session.inventory().GetResourcesAmount(chunk.cropType), 0);
  PlayerAt(board->transform().position());
  session.RunSeconds(0.3);
  const std::string expected = std::string(chunk.cropType == CropType::Coin ? "コイン" : "") + "があと" +
                               std::to_string(chunk.GetCurrentPrice()) + "個必要!";
  EXPECT_NE(hint.hint().find(expected), std::string::npos) << hint.hint();
  EXPECT_NE(hint.hint().find(Tr("hint.source." + CropTypeName(chunk.cropType))), std::string::npos)
      << "the hint says where " << CropTypeName(chunk.cropType) << " comes from: " << hint.hint();
  EXPECT_TRUE(hint.line->activeSelf());
  // ... and the guide points there.
  GoalGuide& guide = Find<GoalGuide>();
  ASSERT_TRUE(guide.goal().has_value());
  EXPECT_EQ(guide.goal()->resource, chunk.cropType) << guide.goal()->label;
  EXPECT_TRUE(guide.markerShown() || guide.goal()->IsAt(Find<Player>().transform().position()));

  // Carrying the kind, the board takes payments and the hint goes.
  session.Give(chunk.cropType, 3);
  session.RunSeconds(0.3);
  EXPECT_EQ(hint.hint(), "");
  EXPECT_FALSE(hint.line->activeSelf());
}

TEST_F(GuidanceSceneTest, GuardedHouseNearbySaysWhereExperienceIsEarned) {
  HintLine& hint = Find<HintLine>();
  const engine::Vector3 start = Find<Player>().transform().position();
  House& house = *session.areas().front()->GetHouse();
  while (house.GetCurrentHp() > 3) house.TryAttackHouse(1);
  house.TryAttackHouse(1);  // refused: the experience is short of the level's maximum
  ASSERT_TRUE(house.popup->activeInHierarchy());
  engine::GameObject* strikeZone = nullptr;
  for (engine::GameObject* zone : session.engine().scene().FindGameObjectsWithTag(Tags::kHouseTrigger))
    if (zone->GetComponentInParent<House>() == &house) strikeZone = zone;
  ASSERT_NE(strikeZone, nullptr);
  PlayerAt(strikeZone->transform().position());
  session.RunSeconds(0.2);
  EXPECT_EQ(hint.hint(), "サークルを満たしたり土地を買ったりして\n経験値をためよう!");

  PlayerAt(start);  // far from the house again
  session.RunSeconds(0.2);
  EXPECT_EQ(hint.hint(), "");
}

// A full bar raises nothing by itself: the bar pulses, the hint says to smash the old house and the
// marker hangs over it. Below the full bar none of it shows.
TEST_F(GuidanceSceneTest, FullBarAsksForTheOldHouse) {
  HintLine& hint = Find<HintLine>();
  FullBarPulse& pulse = Find<FullBarPulse>();
  GoalGuide& guide = Find<GoalGuide>();
  WorldManager& world = *WorldManager::Instance;
  session.RunSeconds(0.5);
  EXPECT_FALSE(pulse.pulsing());
  EXPECT_NE(hint.hint(), Tr("hint.smashHouse"));

  world.AddExp(world.GetCurrentLevelMaxExpSO() - world.GetExp(), false);
  session.RunSeconds(2);
  EXPECT_TRUE(pulse.pulsing());
  EXPECT_EQ(hint.hint(), "古い家をこわそう!");
  EXPECT_TRUE(hint.line->activeSelf());
  ASSERT_TRUE(guide.goal().has_value());
  EXPECT_EQ(guide.goal()->kind, play::GoalKind::StrikeHouse);
  ASSERT_NE(guide.goal()->target.get(), nullptr);
  EXPECT_NE(guide.goal()->target->GetComponent<House>(), nullptr);
  EXPECT_TRUE(guide.markerShown());
}

// At the last level, once full, the gauge reads "MAX": further gains float no "+N".
TEST_F(GuidanceSceneTest, NoExperienceFloaterAtMax) {
  ExpFloaters& floaters = Find<ExpFloaters>();
  WorldManager& world = *WorldManager::Instance;
  while (world.GetLevel() < world.GetExpListCount() - 1) world.LevelUp();
  world.AddExp(5, false);
  session.RunFrames(1);
  EXPECT_EQ(floaters.shownCount(), 1) << "below the maximum a gain still floats";
  world.AddExp(world.GetCurrentLevelMaxExpSO() - world.GetExp(), false);
  session.RunSeconds(2);
  ASSERT_EQ(floaters.shownCount(), 0);
  world.AddExp(40, false);
  world.AddExp(100, true);
  session.RunFrames(1);
  EXPECT_EQ(floaters.shownCount(), 0);
}

TEST_F(GuidanceSceneTest, TopBarCountsTheCoinsCarried) {
  engine::UIText& coins = *Find<CarriedCoinsText>().text;
  session.RunFrames(1);
  EXPECT_EQ(coins.text, "0");
  session.Give(CropType::Coin, 350);
  session.RunFrames(1);
  EXPECT_EQ(coins.text, "350");
}

TEST_F(GuidanceSceneTest, FirstMinuteHandTeachesTheDragOncePerInstall) {
  FirstMinuteHand& hand = Find<FirstMinuteHand>();
  session.RunSeconds(0.5);
  EXPECT_EQ(hand.lesson(), FirstMinuteHand::Lesson::Drag);
  EXPECT_TRUE(hand.shown());
  engine::Transform& player = Find<Player>().transform();
  PlayerAt(player.position() + engine::Vector3(2.5f, 0, 0));
  session.RunFrames(2);
  EXPECT_EQ(hand.lesson(), FirstMinuteHand::Lesson::Circle);

  session.Restart();  // the same install: the drag is not taught again
  session.RunFrames(2);
  EXPECT_EQ(Find<FirstMinuteHand>().lesson(), FirstMinuteHand::Lesson::Circle);
}

}  // namespace
