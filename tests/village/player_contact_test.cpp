// The player's trigger contacts: filling tasks, paying into chunks and craft tasks, striking houses,
// smashing disruption objects.
#include <gtest/gtest.h>

#include <vector>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "resources/object_pool.h"
#include "village/disruption_object.h"
#include "village/player_detection.h"
#include "village/player_fixture.h"
#include "village/tags.h"
#include "world/chunk.h"
#include "world/house.h"

namespace {

using engine::Vector3;

// Counts the flying icons sent: each flight activates a copy from the pool.
class IconCounter : public engine::Component {
 public:
  // The count is static because the component is copied along with the icon; the copies all add to
  // the same number. It also lives on between tests, so a test sets it to 0 before counting.
  void OnEnable() override { ++sent; }
  static inline int sent = 0;
};
VILLAGE_COMPONENT(IconCounter, fields) {}

class PlayerContactTest : public ::testing::Test, public PlayerFixture {
 protected:
  // Places the player at the origin, just above the ground. Tests put a trigger around this spot
  // for contact from the start, or at z = 4 to be walked into.
  void SetUp() override {
    Ground();
    Economy();
    player->transform().SetPosition({0, 0.05f, 0});
  }
  // A chunk whose trigger (among its locked elements, so that it goes with them) covers the player.
  Chunk& MakeChunk(int price, Vector3 at = {0, 1, 0}) {
    auto& root = engine.scene().CreateGameObject("Chunk");
    auto& chunk = root.AddComponent<Chunk>();
    auto& locked = engine.scene().CreateGameObject("Locked", &root.transform());
    chunk.lockedElements.Reset(&locked);
    auto& trigger = Box("ChunkTrigger", at, {3, 3, 3}, 0, true, Tags::kChunkTrigger);
    trigger.transform().SetParent(&locked.transform(), true);
    auto& model = engine.scene().CreateGameObject("Model", &root.transform());
    // Three up and four along from the trigger's centre, so an icon has a real distance of 5 to
    // fly to the model.
    model.transform().SetPosition(at + Vector3(0, 3, 4));
    chunk.Model.Reset(&model.transform());
    chunk.cropType = CropType::Coin;
    chunk.initialPrice = price;
    engine.RunFrames(1);
    // The price is set after the chunk has lived through one frame, and that frame already runs
    // with the player inside the trigger.
    chunk.Initialize(price);
    return chunk;
  }
  // Adds the counter to the icon the pool copies from, so it must be called before the first
  // flight.
  void CountIcons() { coinIcon->AddComponent<IconCounter>(); }
  size_t Icons() const { return static_cast<size_t>(IconCounter::sent); }
};

TEST_F(PlayerContactTest, FivePaymentsAboutATenthApartTheFifthStoppingTheWork) {
  CountIcons();
  // Reset after the counter is attached, since attaching it to an active object can already count
  // one.
  IconCounter::sent = 0;
  Chunk& chunk = MakeChunk(20);
  // Five coins against a price of 20: the stock runs out first and the chunk stays locked at 20 -
  // 5 = 15.
  inventory->CropHarvestLargeCallback(CropType::Coin, 5);
  std::vector<double> payments;
  std::vector<size_t> iconsAtPayment;
  std::vector<float> workAtPayment;
  auto token = Chunk::OnPriceChanged.Add([&] { payments.push_back(engine::Time::time()); });
  for (int frame = 0; frame < 90; ++frame) {
    // Comparing the count around each frame lets the icons and the work weight be read once the
    // paying frame has finished, not in the middle of the payment.
    const size_t before = payments.size();
    engine.RunFrames(1);
    if (payments.size() != before) {
      iconsAtPayment.push_back(Icons());
      workAtPayment.push_back(AttackWeight());
    }
  }
  // The callback refers to a local vector while the event is static. It is removed before the
  // first ASSERT, which could otherwise leave the test with the callback still registered.
  Chunk::OnPriceChanged.Remove(token);
  ASSERT_EQ(payments.size(), 5u);
  for (size_t i = 1; i < payments.size(); ++i) {
    // A payment waits at least 0.1 s and then for the next chance to run, so the gap may be longer
    // by one frame and 0.02 s, about 0.137 s in all, but not shorter.
    EXPECT_GE(payments[i] - payments[i - 1], 0.1 - 1e-6) << i;
    EXPECT_LE(payments[i] - payments[i - 1], 0.1 + 1.0 / 60 + 0.02 + 1e-6) << i;
  }
  EXPECT_EQ(iconsAtPayment, (std::vector<size_t>{1, 2, 3, 4, 4}))
      << "no icon for the payment that empties the stock";
  EXPECT_EQ(workAtPayment, (std::vector<float>{1, 1, 1, 1, 0}));
  EXPECT_EQ(chunk.GetCurrentPrice(), 15);
  EXPECT_EQ(inventory->GetResourcesAmount(CropType::Coin), 0);
}

TEST_F(PlayerContactTest, FlyingIconReachesTheBoardAndReturnsToThePool) {
  Chunk& chunk = MakeChunk(20);
  // Two coins, because the payment that empties the stock sends no icon. The first payment sends
  // the only one, and the second cannot disturb the checks below.
  inventory->CropHarvestCallback(CropType::Coin);
  inventory->CropHarvestCallback(CropType::Coin);
  engine.RunFrames(2);
  const auto icons = ObjectPool::instance().CopiesOf(*coinIcon);
  ASSERT_EQ(icons.size(), 1u);
  engine::Ref<engine::GameObject> icon(icons[0]);
  EXPECT_TRUE(icon->activeSelf());
  engine.RunSeconds(0.3);
  EXPECT_FALSE(icon->activeSelf()) << "released once it reached the board";
  EXPECT_LT(engine::math::Distance(icon->transform().position(), chunk.GetModelPos()->position()), 0.01f);
  EXPECT_LT(std::abs(icon->transform().localScale().x - 0.5f), 1e-4f);
}

TEST_F(PlayerContactTest, ChunkPaysToZeroUnlocksAndGivesItsExperience) {
  Chunk& chunk = MakeChunk(3);
  chunk.exp = 9;
  inventory->CropHarvestLargeCallback(CropType::Coin, 10);
  const int before = world->GetExp();
  // Three payments at about a tenth of a second each fit well within this second. The time left
  // over shows that paying stops at zero: 10 - 3 = 7 coins remain.
  engine.RunSeconds(1);
  EXPECT_TRUE(chunk.IsUnlocked());
  EXPECT_EQ(chunk.GetCurrentPrice(), 0);
  EXPECT_EQ(world->GetExp(), before + 9);
  EXPECT_EQ(inventory->GetResourcesAmount(CropType::Coin), 7);
}

TEST_F(PlayerContactTest, PlayerDetectionPaysEveryPhysicsStepUnthrottled) {
  player->gameObject().AddComponent<PlayerDetection>();
  Chunk& chunk = MakeChunk(100);
  // More coins than the price, so the stock cannot limit the number of payments counted.
  inventory->CropHarvestLargeCallback(CropType::Coin, 200);
  // Steps and price are read together, after the frame in MakeChunk, so payments made before this
  // point are left out of both.
  const uint64_t steps = engine.clock().fixedStepCount;
  const int price = chunk.GetCurrentPrice();
  engine.RunSeconds(0.5);
  // Measured rather than worked out from the time, so the expectation holds for whatever number of
  // physics steps the half second contains. The 5 added below is 0.5 / 0.1.
  const int detectionPayments = static_cast<int>(engine.clock().fixedStepCount - steps);
  // Detection pays once per step; the controller adds about one payment per 0.1 s on top.
  EXPECT_NEAR(price - chunk.GetCurrentPrice(), detectionPayments + 5, 1);
}

TEST_F(PlayerContactTest, ChunkTriggerWithoutAChunkIsAnAuthoringErrorNamedOnceAndPaysNothing) {
  player->gameObject().AddComponent<PlayerDetection>();
  Box("StrayTrigger", {0, 1, 0}, {3, 3, 3}, 0, true, Tags::kChunkTrigger);
  // Capture starts before the first frame with the stray trigger, so its single line cannot be
  // missed.
  engine::LogCapture log;
  engine.RunSeconds(0.5);
  EXPECT_EQ(log.Count("PlayerDetection on "), 1) << "one line for the trigger, not one per physics step";
  EXPECT_TRUE(log.Contains("StrayTrigger is tagged ChunkTrigger but has no Chunk"));
}

TEST_F(PlayerContactTest, TaskContactFillsOneStepPerFixedStepAndThe400thCompletes) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle, {0, 0, 0});
  auto& trigger = Box("TaskTrigger", {0, 1, 0}, {3, 3, 3}, 0, true, Tags::kTaskTrigger);
  // The trigger becomes a child of the task, which ties the contact to the task it should fill.
  trigger.transform().SetParent(&task.transform(), true);
  uint64_t firstStep = 0;
  std::optional<uint64_t> completedStep;
  // A limit of 540 frames, nine seconds at 60 fps, ends the loop if the task never completes; the
  // ASSERT after it then reports that.
  for (int frame = 0; frame < 60 * 9 && !completedStep; ++frame) {
    engine.RunFrames(1);
    // A frame may contain more than one physics step, so the first filling step is counted back
    // from the fill: with 12 steps done and a fill of 2, filling began at step 11.
    if (!firstStep && task.fill > 0)
      firstStep = engine.clock().fixedStepCount - static_cast<uint64_t>(task.fill) + 1;
    if (firstStep && !completedStep) {
      // Completion empties the fill, so the finished task must be told apart before the fill is
      // compared with the steps.
      if (task.isComplete) {
        completedStep = engine.clock().fixedStepCount;
      } else {
        ASSERT_EQ(task.fill, static_cast<float>(engine.clock().fixedStepCount - firstStep + 1));
      }
    }
  }
  ASSERT_TRUE(completedStep);
  // Both ends are counted, hence the + 1.
  EXPECT_EQ(*completedStep - firstStep + 1, 400u);
  EXPECT_EQ(task.outline->localScale(), Vector3(2)) << "scaled up on entry";
  EXPECT_EQ(AttackWeight(), 1);
}

TEST_F(PlayerContactTest, HouseStrikesComeOnTheLatchAndStopOnceTheHouseIsDown) {
  auto& trigger = Box("HouseTrigger", {0, 1, 0}, {3, 3, 3}, 0, true, Tags::kHouseTrigger);
  auto& house = trigger.gameObject().AddComponent<House>();
  // Sets when the latch first opens. The checks follow that clock: nothing at 1.9 s, work begun by
  // 2.1 s, 2 hit points gone by 2.5 s, the other 2 by 3.1 s, and the work stopped by 3.7 s.
  player->_repeatSpan = 2;
  engine.RunFrames(1);
  house.Initialize(4);
  engine.RunSeconds(1.9);
  EXPECT_EQ(house.GetCurrentHp(), 4) << "no strike before the latch opens";
  EXPECT_EQ(AttackWeight(), 0);
  engine.RunSeconds(0.2);
  EXPECT_EQ(player->currentAttackHouse.get(), &house);
  EXPECT_EQ(AttackWeight(), 1);
  engine.RunSeconds(0.4);  // the work motion strikes 0.3 s after it starts
  EXPECT_EQ(house.GetCurrentHp(), 2);
  engine.RunSeconds(0.6);
  EXPECT_EQ(house.GetCurrentHp(), 0);
  engine.RunSeconds(0.6);
  EXPECT_EQ(AttackWeight(), 0) << "a strike on a house without hit points stops the work";
}

TEST_F(PlayerContactTest, AHouseOrTaskTriggerOverTheBoardLeavesThePaymentsToTheBoard) {
  // The house and task triggers are made first, so that their contacts come before the board's.
  Box("HouseTrigger", {0, 1, 0}, {3, 3, 3}, 0, true, Tags::kHouseTrigger)
      .gameObject()
      .AddComponent<House>()
      .Initialize(10);
  Box("Other", {0, 1, 0}, {3, 3, 3}, 0, true, "Untagged");
  // Made last on purpose: the order in which triggers are created decides the order of their
  // contacts here.
  Chunk& chunk = MakeChunk(20);
  inventory->CropHarvestLargeCallback(CropType::Coin, 10);
  // Room for about ten payments. Asking for at least 9 allows for one lost to timing, while other
  // triggers that used up the contacts would leave far fewer.
  engine.RunSeconds(1.05);
  EXPECT_GE(20 - chunk.GetCurrentPrice(), 9) << "one payment every tenth of a second";
}

TEST_F(PlayerContactTest, DisruptionObjectTouchedTwiceWithinAFifthOfASecondSmashesOnce) {
  auto& trigger = Box("Rock", {0, 1, 4}, {1, 2, 1}, 0, true, Tags::kDisruptionObject);
  auto& rock = trigger.gameObject().AddComponent<DisruptionObject>();
  auto& intact = engine.scene().CreateGameObject("Intact", &trigger.transform());
  rock.currentObject.Reset(&intact);
  rock.exp = 3;
  auto& balloon = engine.scene().CreateGameObject("Balloon");
  rock.speachBalloon.Reset(&balloon);
  int bursts = 0;
  // Adds up the amounts instead of counting calls, so a second smash would show as 6 rather than
  // 3.
  world->OnDisplayedAngry.Add([&](engine::Transform*, int amount) { bursts += amount; });
  engine.RunFrames(1);
  const int before = world->GetExp();

  // Two frames inside and two outside, so the contact both begins and ends. One call takes four
  // frames, about 0.067 s at 60 fps, which puts the second touch well within the 0.2 s.
  auto touch = [&] {
    player->transform().SetPosition({0, 0.05f, 4});
    engine.RunFrames(2);
    player->transform().SetPosition({0, 0.05f, 0});
    engine.RunFrames(2);
  };
  // Taken before the player moves, so the 1.4 s below covers the whole time from touch to
  // experience. The 0.05 allows for the frames in between.
  const double firstTouch = engine::Time::time();
  touch();
  touch();  // within 0.2 s of the first
  const auto gained = SecondsUntil([&] { return world->GetExp() != before; }, 3);
  ASSERT_TRUE(gained);
  EXPECT_NEAR(engine::Time::time() - firstTouch, 1.4, 0.05);
  EXPECT_EQ(world->GetExp(), before + 3);
  EXPECT_EQ(bursts, 3);
  EXPECT_FALSE(intact.activeSelf());
  EXPECT_FALSE(balloon.activeSelf());

  // Together with the 1.4 s already gone this reaches about 10.4 s, just past the regrowth at 10.2
  // s. The extra second afterwards lets the object grow to its full scale.
  engine.RunSeconds(9);
  EXPECT_TRUE(intact.activeSelf()) << "grown back 10.2 s after the touch";
  EXPECT_TRUE(rock.isEnabled);
  engine.RunSeconds(1);
  EXPECT_EQ(intact.transform().localScale(), Vector3(1));
  EXPECT_FALSE(balloon.activeSelf()) << "the balloon stays hidden";
}

TEST_F(PlayerContactTest, TouchingASmashedObstacleOnlyStopsTheWork) {
  auto& trigger = Box("Rock", {0, 1, 4}, {1, 2, 1}, 0, true, Tags::kDisruptionObject);
  auto& rock = trigger.gameObject().AddComponent<DisruptionObject>();
  auto& intact = engine.scene().CreateGameObject("Intact", &trigger.transform());
  rock.currentObject.Reset(&intact);
  // An inactive intact object is what makes the obstacle count as smashed, without waiting for a
  // real smash.
  intact.SetActive(false);
  engine.RunFrames(1);
  // Starts the work first, so that a weight of 0 at the end shows the contact stopped it.
  driver->PlayAttackAnimation();
  const int before = world->GetExp();
  player->transform().SetPosition({0, 0.05f, 4});
  // Longer than the 1.4 s after which a smash would bring its experience, so the unchanged value
  // means that none took place.
  engine.RunSeconds(2);
  EXPECT_EQ(AttackWeight(), 0);
  EXPECT_EQ(world->GetExp(), before);
}

}  // namespace
