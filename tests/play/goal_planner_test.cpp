// The goal planner: a table of small situations and the goal each should lead to, what it must
// never offer, and the planner on the real village scene.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "play/goal_planner.h"
#include "play/situation_reader.h"
#include "resources/inventory_manager.h"
#include "resources/resources_item.h"
#include "support/temp_data_folder.h"
#include "village/player.h"

namespace {

using engine::Vector3;
using play::BoardSpot;
using play::GoalKind;
using play::Situation;

// Targets to tell goals apart by: one object per name, in a scene of their own.
class Targets {
 public:
  // The same name gives the same object again, so targets can be compared by identity within one
  // case.
  engine::Ref<engine::GameObject> operator()(const std::string& name) {
    if (engine::GameObject* found = engine_.scene().Find(name)) return engine::Ref<engine::GameObject>(found);
    return engine::Ref<engine::GameObject>(&engine_.scene().CreateGameObject(name));
  }
  std::string NameOf(const engine::Ref<engine::GameObject>& target) const {
    return target ? target->name : std::string("(none)");
  }

 private:
  // The target objects live in this engine's scene, so a Targets has to outlive the comparisons
  // made on its references.
  engine::Engine engine_;
};

// A zone on the ground with no box, so arrival and distance rest on the position and reach alone.
play::Zone At(float x, float z, float reach = 1) {
  play::Zone zone;
  zone.position = {x, 0, z};
  zone.reach = reach;
  return zone;
}

// Puts a situation together in chained calls, keeping the fields that depend on each other in
// step. Board and Carry may come in either order, but Experience has to come before House, because
// House works out its guard from the experience set so far.
struct Builder {
  Targets& targets;
  Situation situation;

  Builder& Carry(CropType kind, int amount) {
    situation.carried[static_cast<int>(kind)] = amount;
    // Boards keep their own copy of the carried amount, so those already added are brought up to
    // date here. Boards added later read it themselves. The amount replaces the earlier one and is
    // not added to it.
    for (BoardSpot& board : situation.boards)
      if (board.resource == kind) board.held = amount;
    return *this;
  }
  Builder& Experience(int exp, int max) {
    situation.exp = exp;
    situation.levelMaxExp = max;
    return *this;
  }
  // The price is what the board still asks for, so 0 stands for one that is paid off. A paused
  // board takes no payment for now.
  Builder& Board(const std::string& name, float x, float z, CropType kind, int price, bool paused = false,
                 BoardSpot::Kind what = BoardSpot::Kind::Chunk) {
    BoardSpot board;
    board.kind = what;
    board.name = name;
    board.zone = At(x, z);
    board.target = targets(name);
    board.resource = kind;
    board.price = price;
    board.held = situation.Carried(kind);
    board.paused = paused;
    situation.boards.push_back(board);
    return *this;
  }
  Builder& House(const std::string& name, float x, float z, int hp) {
    play::HouseSpot house;
    house.name = name;
    house.zone = At(x, z, 2);
    house.target = targets(name);
    house.hp = hp;
    // A house down to its last 3 hp is guarded until the experience is full: 40 of 100 with 3 hp
    // is guarded, while 100 of 100 with 3 hp, or 40 of 100 with 10 hp, is not.
    house.guarded = hp <= 3 && situation.exp < situation.levelMaxExp;
    situation.houses.push_back(house);
    return *this;
  }
  Builder& Circle(const std::string& name, float x, float z, std::optional<CropType> yields,
                  bool patch = false) {
    play::CircleSpot circle;
    circle.name = name;
    circle.zone = At(x, z);
    circle.target = targets(name);
    circle.yields = yields;
    // The same yield for every circle, so that it cannot tip the choice between two of them.
    circle.yieldCount = 4;
    // A crop patch is expected to lead to a Harvest goal, any other circle to FillCircle.
    circle.cropPatch = patch;
    situation.circles.push_back(circle);
    return *this;
  }
  // The height is there for pick-ups that lie out of the player's reach; the others stay on the
  // ground.
  Builder& Pickup(const std::string& name, float x, float z, CropType kind, float y = 0) {
    situation.pickups.push_back({Vector3(x, y, z), targets(name), kind, 1});
    return *this;
  }
  Builder& Obstacle(const std::string& name, float x, float z) {
    play::ObstacleSpot obstacle;
    obstacle.name = name;
    obstacle.zone = At(x, z);
    obstacle.target = targets(name);
    situation.obstacles.push_back(obstacle);
    return *this;
  }
};

// One row of the table: build fills an empty situation, and kind and target name the goal expected
// first. Where target is null, kind is not looked at.
struct Case {
  const char* what;
  std::function<void(Builder&)> build;
  GoalKind kind;
  const char* target;  // nullptr: no goal at all
};

// Goals without words (for callers that show none) are the same goals in the same order, with no text.
void ExpectSameChoices(const std::vector<play::Goal>& told, const std::vector<play::Goal>& wordless,
                       const char* what) {
  // A fatal failure here leaves only this helper, before the loop can index past the shorter list;
  // the calling test goes on.
  ASSERT_EQ(told.size(), wordless.size()) << what;
  for (size_t i = 0; i < told.size(); ++i) {
    const play::Goal& a = told[i];
    const play::Goal& b = wordless[i];
    // Distances and positions are compared exactly, which holds because both planners work from
    // the same situation and the same starting point.
    EXPECT_TRUE(a.kind == b.kind && a.target == b.target && a.tier == b.tier && a.distance == b.distance &&
                a.resource == b.resource && a.amountNeeded == b.amountNeeded && a.position == b.position)
        << what << ": candidate " << i << " (" << a.label << ") differs without words";
    EXPECT_TRUE(b.label.empty() && b.reason.empty()) << what;
  }
}

// The player stands at the origin in every case, so an object's distance is simply the length of
// its position.
TEST(GoalPlannerTest, ChoosesTheExpectedGoalInEachSituation) {
  const std::vector<Case> cases = {
      {"carrying enough to pay a board off: pay it, even when a circle is nearer",
       [](Builder& b) {
         // This case and the next two share one circle and vary the board: 10 of 10 coins at
         // distance 20 is paid, 3 of 10 at 20 waits for more coins, and 3 of 10 at 8 is paid in
         // part.
         b.Board("CabbageField", 20, 0, CropType::Coin, 10)
             .Carry(CropType::Coin, 10)
             .Circle("Villager", 2, 0, CropType::Coin);
       },
       GoalKind::PayBoard, "CabbageField"},
      {"carrying part of a far board's price: gather the rest before the walk",
       [](Builder& b) {
         b.Board("CabbageField", 20, 0, CropType::Coin, 10)
             .Carry(CropType::Coin, 3)
             .Circle("Villager", 2, 0, CropType::Coin);
       },
       GoalKind::FillCircle, "Villager"},
      {"carrying part of a near board's price: pay what there is",
       [](Builder& b) {
         b.Board("CabbageField", 8, 0, CropType::Coin, 10)
             .Carry(CropType::Coin, 3)
             .Circle("Villager", 2, 0, CropType::Coin);
       },
       GoalKind::PayBoard, "CabbageField"},
      {"part of a far board's price and nothing else to do: pay what there is",
       [](Builder& b) { b.Board("CabbageField", 20, 0, CropType::Coin, 10).Carry(CropType::Coin, 3); },
       GoalKind::PayBoard, "CabbageField"},
      {"two payable boards: the nearer",
       [](Builder& b) {
         // The farther board is listed first and the nearer has a negative x, so neither list
         // order nor the signed coordinate could give the right answer by chance.
         b.Board("Far", 30, 0, CropType::Coin, 5)
             .Board("Near", -8, 0, CropType::Coin, 5)
             .Carry(CropType::Coin, 1);
       },
       GoalKind::PayBoard, "Near"},
      {"a craft between steps refuses payments: gather instead",
       [](Builder& b) {
         // With 4 of 8 coins at distance 3 this would be a near part payment, so the pause alone
         // rules it out.
         b.Board("Area1 rebuild", 3, 0, CropType::Coin, 8, true, BoardSpot::Kind::Craft)
             .Carry(CropType::Coin, 4)
             .Circle("Villager", 9, 0, CropType::Coin);
       },
       GoalKind::FillCircle, "Villager"},
      {"a paid board is no goal",
       [](Builder& b) {
         // The board is nearest and the coins are there, but a price of 0 leaves nothing to pay,
         // and the rock is all that remains.
         b.Board("Paid", 1, 0, CropType::Coin, 0).Carry(CropType::Coin, 9).Obstacle("Rock", 15, 0);
       },
       GoalKind::Smash, "Rock"},
      {"experience full: the house beats every payment",
       [](Builder& b) {
         // Experience is set first so that the house with 3 hp is not guarded. The board could be
         // paid in full one step away, yet the house at distance 25 wins.
         b.Experience(100, 100)
             .House("Area1 house", 25, 0, 3)
             .Board("Board", 1, 0, CropType::Coin, 5)
             .Carry(CropType::Coin, 5);
       },
       GoalKind::StrikeHouse, "Area1 house"},
      {"experience full and the house still strong: strike it down",
       [](Builder& b) {
         // Experience above the maximum counts as full.
         b.Experience(120, 100).House("Area1 house", 25, 0, 10).Circle("Villager", 2, 0, CropType::Coin);
       },
       GoalKind::StrikeHouse, "Area1 house"},
      {"a guarded house is never offered",
       [](Builder& b) { b.Experience(40, 100).House("Area1 house", 2, 0, 3); }, GoalKind::StrikeHouse,
       nullptr},
      {"nothing carried: the circle yielding the board's resource, though farther",
       [](Builder& b) {
         // No board asks for coins, so the villager's circle at 3 loses to the patch at 15.
         b.Board("CarrotField", 0, 10, CropType::Cabbage, 12)
             .Circle("Villager", 3, 0, CropType::Coin)
             .Circle("CabbagePatch", 15, 0, CropType::Cabbage, true);
       },
       GoalKind::Harvest, "CabbagePatch"},
      {"two wants: the smaller shortfall first unless its circle is much farther",
       [](Builder& b) {
         // The shortfalls are 20 meat and 2 hamburgers. The hamburger circle is 3 farther away,
         // which is not enough to outweigh the smaller want.
         b.Board("Meat board", 0, 0, CropType::Meat, 20)
             .Board("Burger board", 0, 0, CropType::Hamburger, 2)
             .Circle("BBQ", 5, 0, CropType::Meat)
             .Circle("TrashBoxes", 8, 0, CropType::Hamburger);
       },
       GoalKind::FillCircle, "TrashBoxes"},
      {"a pick-up close by comes before circles",
       [](Builder& b) {
         // No board wants the coin and the patch is nearer, at 3 against 6, but a close pick-up is
         // taken on the way.
         b.Board("CarrotField", 0, 10, CropType::Cabbage, 12)
             .Circle("CabbagePatch", 3, 0, CropType::Cabbage, true)
             .Pickup("Coin1", 6, 0, CropType::Coin);
       },
       GoalKind::Collect, "Coin1"},
      {"a far pick-up waits behind a wanted circle",
       [](Builder& b) {
         // At 20 the same coin is no longer close, so even a wanted circle at 30 goes first.
         // Together with the case above, this puts the limit for a close pick-up somewhere from 6
         // up to 20.
         b.Board("CarrotField", 0, 10, CropType::Cabbage, 12)
             .Circle("CabbagePatch", 30, 0, CropType::Cabbage, true)
             .Pickup("Coin1", 20, 0, CropType::Coin);
       },
       GoalKind::Harvest, "CabbagePatch"},
      {"a far pick-up of what a board lacks ranks with the circles yielding it: the nearer",
       [](Builder& b) {
         // The pick-up is as far away as in the case above but is now something the board lacks,
         // so it competes on distance: 20 against 30.
         b.Board("HorseRanch", 0, 10, CropType::Carrot, 20)
             .Circle("Villager", 3, 0, CropType::Coin)
             .Circle("CarrotPatch", 30, 0, CropType::Carrot, true)
             .Pickup("Carrot1", 20, 0, CropType::Carrot);
       },
       GoalKind::Collect, "Carrot1"},
      {"... and behind a nearer circle yielding it",
       [](Builder& b) {
         // The mirror case: the patch at 16 is nearer than the pick-up at 25.
         b.Board("HorseRanch", 0, 10, CropType::Carrot, 20)
             .Circle("CarrotPatch", 16, 0, CropType::Carrot, true)
             .Pickup("Carrot1", 25, 0, CropType::Carrot);
       },
       GoalKind::Harvest, "CarrotPatch"},
      {"a pick-up lodged high above is out of reach, however near",
       [](Builder& b) { b.Pickup("Meat1", 2, 0, CropType::Meat, 9.8f).Obstacle("Rock", 15, 0); },
       GoalKind::Smash, "Rock"},
      {"nothing to do at all", [](Builder&) {}, GoalKind::FillCircle, nullptr},
  };
  const play::GoalPlanner planner;
  play::GoalPlanner wordless;
  wordless.SetWords(false);
  for (const Case& c : cases) {
    // Fresh targets for each case, because names such as Villager recur. The builder refers to
    // them, so they are declared first.
    Targets targets;
    Builder builder{targets, {}};
    c.build(builder);
    const std::optional<play::Goal> goal = planner.Next(builder.situation, Vector3(0));
    ExpectSameChoices(planner.Candidates(builder.situation, Vector3(0)),
                      wordless.Candidates(builder.situation, Vector3(0)), c.what);
    // The check has to end here when no goal is expected, since the lines below dereference it.
    if (!c.target) {
      EXPECT_FALSE(goal) << c.what << ": got " << (goal ? goal->label : "");
      continue;
    }
    // Unlike the expectations around it, this one ends the whole test, so the cases after a
    // missing goal are not tried.
    ASSERT_TRUE(goal) << c.what;
    EXPECT_EQ(goal->kind, c.kind) << c.what << ": got " << goal->label;
    EXPECT_EQ(targets.NameOf(goal->target), c.target) << c.what << ": got " << goal->label;
    EXPECT_FALSE(goal->label.empty());
  }
}

TEST(GoalPlannerTest, GoalsSayWhatIsStillNeededAndTheSkipFilterPassesToTheNext) {
  Targets targets;
  Builder b{targets, {}};
  // The first board can take a part payment of 5 out of 12. The second has no carrots to take but
  // creates the want that makes the patch a goal.
  b.Board("CarrotField", 0, 10, CropType::Cabbage, 12)
      .Carry(CropType::Cabbage, 5)
      .Board("HorseRanch", 0, 20, CropType::Carrot, 15)
      .Circle("CarrotPatch", 4, 0, CropType::Carrot, true);
  const play::GoalPlanner planner;
  const std::vector<play::Goal> goals = planner.Candidates(b.situation, Vector3(0));
  ASSERT_EQ(goals.size(), 2u) << "the carrot board cannot be paid now, so it is no candidate";
  EXPECT_EQ(goals[0].kind, GoalKind::PayBoard);
  EXPECT_EQ(goals[0].resource, CropType::Cabbage);
  // For a payment this is the board's price, not the 7 cabbages still missing after the 5 carried.
  EXPECT_EQ(goals[0].amountNeeded, 12);
  EXPECT_EQ(goals[1].kind, GoalKind::Harvest);
  EXPECT_EQ(goals[1].resource, CropType::Carrot);
  EXPECT_EQ(goals[1].amountNeeded, 15) << "all 15 carrots are still lacking";

  // The filter answers true for goals to pass over, so with payments skipped the harvest is next.
  const auto next = planner.Next(b.situation, Vector3(0),
                                 [](const play::Goal& goal) { return goal.kind == GoalKind::PayBoard; });
  ASSERT_TRUE(next);
  EXPECT_EQ(targets.NameOf(next->target), "CarrotPatch");
  EXPECT_TRUE(play::GoalPlanner::StillOpen(goals[0], b.situation));
  // Only the board's own count is cleared. The situation still says 5 cabbages are carried, so the
  // answer has to come from the board.
  b.situation.boards[0].held = 0;
  EXPECT_FALSE(play::GoalPlanner::StillOpen(goals[0], b.situation)) << "nothing left to pay with";
}

TEST(GoalPlannerTest, ArrivalCountsInsideTheZoneOrWithinReach) {
  play::Goal goal;
  goal.position = {10, 0, 0};
  goal.reach = 1;
  // Height does not count: the point is about 0.7 away on the ground but over 3 away with its
  // height of 3.
  EXPECT_TRUE(goal.IsAt({10.5f, 3, 0.5f}));
  EXPECT_FALSE(goal.IsAt({12, 0, 0}));
  goal.hasZone = true;
  // The box spans 7 to 13 in x. Once a zone is set, 12.5 counts although it is 2.5 from the goal's
  // position, while 12.9 is within the raw box but too close to its edge.
  goal.zone = engine::Bounds::FromCenterSize({10, 1, 0}, {6, 2, 2});
  EXPECT_TRUE(goal.IsAt({12.5f, 0, 0})) << "inside the box, out of reach";
  EXPECT_FALSE(goal.IsAt({12.9f, 0, 0})) << "within the box's margin does not count";
}

// The real village: nothing carried at the start; coins in the pocket make the coin chunks payable.
TEST(GoalPlannerVillageTest, ReadsTheVillageAndTurnsToABoardOnceCoinsAreCarried) {
  // Declared before the engine, so the temporary folder is removed only after the engine has shut
  // down.
  TempDataFolder data;
  engine::Engine engine;
  engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
  engine.RunFrames(3);
  const Player* player = engine.scene().FindObjectOfType<Player>();
  ASSERT_NE(player, nullptr);
  const Vector3 at = player->transform().position();

  const Situation start = play::SituationReader::Read(engine.scene());
  EXPECT_EQ(start.level, 1);
  ASSERT_FALSE(start.houses.empty());
  EXPECT_EQ(start.houses[0].name, "Area1 house");
  EXPECT_TRUE(start.houses[0].zone.hasBox);
  bool coinBoard = false;
  for (const BoardSpot& board : start.boards)
    coinBoard |= board.resource == CropType::Coin && board.price > 0;
  EXPECT_TRUE(coinBoard) << "a coin-priced chunk is shown at level 1";
  bool circleYieldsCoins = false;
  // An empty yield compares unequal to any crop, so circles that yield nothing need no check of
  // their own.
  for (const play::CircleSpot& circle : start.circles) circleYieldsCoins |= circle.yields == CropType::Coin;
  EXPECT_TRUE(circleYieldsCoins) << "some villager's circle pays coins";

  const play::GoalPlanner planner;
  auto first = planner.Next(play::SituationReader::Read(engine.scene()), at);
  ASSERT_TRUE(first);
  EXPECT_NE(first->kind, GoalKind::PayBoard) << "nothing carried yet: " << first->label;

  // The coins go in through the inventory, not into a situation by hand, so this also checks that
  // the reader picks up what is carried. No frame runs in between and the position stays the same,
  // leaving the coins as the only difference from the first plan.
  InventoryManager::Instance->CropHarvestLargeCallback(CropType::Coin, 5);
  auto paying = planner.Next(play::SituationReader::Read(engine.scene()), at);
  ASSERT_TRUE(paying);
  EXPECT_EQ(paying->kind, GoalKind::PayBoard) << paying->label;
  EXPECT_EQ(paying->resource, CropType::Coin);
  EXPECT_TRUE(paying->hasZone);
}

// The planner's reading follows the scene as it changes between plans: a pick-up made after a first
// reading is seen, one destroyed is gone, as a full walk of the scene would find.
TEST(GoalPlannerVillageTest, ReadingFollowsComponentsMadeAndDestroyedBetweenPlans) {
  TempDataFolder data;
  engine::Engine engine;
  engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
  engine.RunFrames(3);
  // The village may have pick-ups of its own, so the test compares with this count and not with
  // zero.
  const size_t before = play::SituationReader::Read(engine.scene()).pickups.size();
  engine::GameObject& dropped = engine.scene().CreateGameObject("Dropped");
  dropped.transform().SetPosition({3, 0, 4});
  // The crop is set before the next reading and no frame is run, so the reader has to notice a
  // component that was only just added.
  dropped.AddComponent<ResourcesItem>().currentCropType = CropType::Carrot;
  const Situation with = play::SituationReader::Read(engine.scene());
  ASSERT_EQ(with.pickups.size(), before + 1);
  // The newest pick-up is expected at the end of the list.
  EXPECT_EQ(with.pickups.back().target.get(), &dropped);
  EXPECT_EQ(with.pickups.back().resource, CropType::Carrot);
  engine.scene().Destroy(dropped);
  // The count is taken after one more frame, so the test makes no demand on a reading in the same
  // frame as the destruction.
  engine.RunFrames(1);
  EXPECT_EQ(play::SituationReader::Read(engine.scene()).pickups.size(), before);
}

}  // namespace
