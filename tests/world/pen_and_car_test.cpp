// The animal pen paid with carried coins, and the delivery car's endless drive.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh_agent.h"
#include "platform/storage/key_value_store.h"
#include "world/car.h"
#include "world/mini_world.h"
#include "world/purchase_animal.h"

namespace {

class PenAndCarTest : public testing::Test {
 protected:
  // Builds a pen in its unpaid state, with the unlocked part switched off and the locked part on.
  // Call it before Begin, because the price is set here and a stored price is taken over at start.
  PurchaseAnimal& AddPen(int price) {
    auto& root = world.scene().CreateGameObject("Pen");
    auto& pen = root.AddComponent<PurchaseAnimal>();
    pen.initialPrice = price;
    auto& unlocked = world.scene().CreateGameObject("Unlocked", &root.transform());
    unlocked.SetActive(false);
    pen.unlockedElements.Reset(&unlocked);
    pen.lockedElements.Reset(&world.scene().CreateGameObject("Locked", &root.transform()));
    pen.priceText.Reset(
        &world.scene().CreateGameObject("Price", &root.transform()).AddComponent<engine::TextLabel>());
    pen.smokeParticle.Reset(
        &world.scene().CreateGameObject("Smoke", &root.transform()).AddComponent<engine::ParticleSystem>());
    return pen;
  }
  // Builds a car whose drive from x = 0 to x = 8 takes `duration` seconds; the tests pass 4, so it
  // moves 2 units a second. The vehicle is placed off the lane at first, and the drive itself
  // brings it to the start.
  Car& AddCar(float duration) {
    auto& root = world.scene().CreateGameObject("DeliveryCar");
    auto& car = root.AddComponent<Car>();
    car.duration = duration;
    auto point = [&](const char* name, engine::Vector3 at) {
      auto& object = world.scene().CreateGameObject(name, &root.transform());
      object.transform().SetPosition(at);
      return engine::Ref<engine::Transform>(&object.transform());
    };
    car.car = point("Vehicle", {5, 0, 5});
    car.start = point("Start", {0, 0, 0});
    car.goal = point("Goal", {8, 0, 0});
    car.expandGoal1 = point("ExpandGoal1", {16, 0, 0});
    car.expandGoal2 = point("ExpandGoal2", {24, 0, 0});
    car.setLevel = {2, 3};
    return car;
  }

  // Declared before the world, so the folder exists when the world is built and is removed only
  // after the world is gone.
  TempDataFolder folder;
  MiniWorld world;
};

// With a price of 2 and five carried coins, three payments give the labels 1, 0 and 0: the third
// call finds the pen open and takes nothing, so three coins are left.
TEST_F(PenAndCarTest, APenTakesOneCarriedCoinPerPaymentAndOpens) {
  PurchaseAnimal& pen = AddPen(2);
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  EXPECT_EQ(pen.priceText->text, "2");
  world.inventory->CropHarvestLargeCallback(CropType::Coin, 5);
  int opened = 0;
  // The event is static and the handler refers to a local counter, so it has to be removed before
  // the test returns.
  auto token = PurchaseAnimal::OnUnlocked.Add([&] { ++opened; });
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    pen.TryUnlock();
    labels.push_back(pen.priceText->text);
  }
  PurchaseAnimal::OnUnlocked.Remove(token);
  EXPECT_EQ(labels, (std::vector<std::string>{"1", "0", "0"})) << "a bought pen takes no more";
  EXPECT_EQ(world.inventory->GetResourcesAmount(CropType::Coin), 3);
  EXPECT_EQ(world.manager->GetCoins(), 0) << "the world's coin counter is not used";
  EXPECT_TRUE(pen.IsUnlocked());
  EXPECT_TRUE(pen.smokeParticle->isPlaying());
  EXPECT_FALSE(pen.lockedElements->activeSelf());
  EXPECT_EQ(opened, 1);
  // The default of -1 tells a stored price of 0 from a key that was not written.
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt(pen.SaveKey(), -1), 0);
}

TEST_F(PenAndCarTest, APenIgnoresPaymentsWithoutCoins) {
  PurchaseAnimal& pen = AddPen(2);
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.manager->AddCoins(5);  // the world's counter buys nothing
  pen.TryUnlock();
  EXPECT_EQ(pen.GetCurrentPrice(), 2);
  // The call returns true even with no coin carried, so its result is no sign of a payment; the
  // unchanged price and the missing key are.
  EXPECT_TRUE(pen.TryUseResources());
  EXPECT_FALSE(engine::KeyValueStore::Default().HasKey(pen.SaveKey()));
}

// The pen costs 2. A stored 1 is taken as it is, 9 is cut down to 2, and 0 or -3 means already
// bought; the negative price is kept and not raised to 0.
TEST(PenRestoreTest, AStoredPriceIsTakenAtStartAndNeverRaisesThePrice) {
  TempDataFolder folder;
  const std::vector<std::pair<int, int>> table{{1, 1}, {0, 0}, {-3, -3}, {9, 2}};
  for (const auto& [stored, expected] : table) {
    MiniWorld fresh;
    auto& root = fresh.scene().CreateGameObject("Pen");
    auto& pen = root.AddComponent<PurchaseAnimal>();
    pen.initialPrice = 2;
    // The key comes from the pen, so the pen must exist first, and the value must be stored before
    // Begin reads it.
    engine::KeyValueStore::Default().SetInt(pen.SaveKey(), stored);
    fresh.AddArea({0, 0, 0}, 1);
    fresh.Begin();
    EXPECT_EQ(pen.GetCurrentPrice(), expected) << stored;
    EXPECT_EQ(pen.IsUnlocked(), expected <= 0) << stored;
  }
}

// At 2 units a second the car would reach the player's x = 4 after two seconds. Being below 3.2 by
// then shows that it stopped early. An offset of 0.5 to the side is in the lane, 2.5 is not.
TEST_F(PenAndCarTest, TheCarWaitsForThePlayerInItsLaneAndDrivesOn) {
  Car& car = AddCar(4);
  auto& player = world.scene().CreateGameObject("Player");
  player.tag = "Player";
  player.transform().SetPosition({4, 0, 0.5f});
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.engine().RunSeconds(2);
  EXPECT_TRUE(car.IsWaiting());
  const float stopped = car.car->position().x;
  EXPECT_LT(stopped, 4 - 0.8f) << "short of the player";
  // Three more seconds with the player still there must not move the car at all, so the position
  // is compared with the one noted before.
  world.engine().RunSeconds(3);
  EXPECT_FLOAT_EQ(car.car->position().x, stopped);
  player.transform().SetPosition({4, 0, 2.5f});  // off the lane
  world.engine().RunSeconds(0.5);
  EXPECT_FALSE(car.IsWaiting());
  EXPECT_GT(car.car->position().x, stopped);
}

// Villagers and animals walking the navigation mesh are not run over either, also when they step in
// beside the car's front.
TEST_F(PenAndCarTest, TheCarWaitsForAWalkerInItsLane) {
  // This villager has no tag; it is the navigation agent that makes the car stop for it.
  Car& car = AddCar(4);
  auto& villager = world.scene().CreateGameObject("Villager");
  villager.AddComponent<engine::NavMeshAgent>();
  villager.transform().SetPosition({4, 0, 0.5f});
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.engine().RunSeconds(2);
  EXPECT_TRUE(car.IsWaiting());
  const float stopped = car.car->position().x;
  EXPECT_LT(stopped, 4 - 0.8f);
  // Half a unit ahead of the vehicle's position and 0.8 to the side still blocks it, while three
  // units behind does not.
  villager.transform().SetPosition({stopped + 0.5f, 0, -0.8f});  // beside the bumper
  world.engine().RunSeconds(1);
  EXPECT_TRUE(car.IsWaiting());
  villager.transform().SetPosition({stopped - 3, 0, 0});  // behind the car
  world.engine().RunSeconds(1);
  EXPECT_FALSE(car.IsWaiting());
  EXPECT_GT(car.car->position().x, stopped);
}

// The car looks for tagged objects only now and then; one turning up in its lane later must still stop
// it soon, and one that stops counting (switched off, retagged, destroyed) must free the lane at once.
TEST_F(PenAndCarTest, TheCarSeesNewcomersSoonAndForgetsLeaversAtOnce) {
  // The car refreshes its list of tagged objects every kRegatherSeconds, but checks the ones it
  // holds more often. Newcomers are therefore given one full interval plus a margin, and leavers
  // only two frames.
  Car& car = AddCar(4);
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.engine().RunSeconds(0.3);
  auto& stranger = world.scene().CreateGameObject("Stranger");
  stranger.tag = "Player";
  // Placed relative to the moving car, far enough ahead that it is still in front when the car
  // next looks.
  stranger.transform().SetPosition(car.car->position() + engine::Vector3(2.5f, 0, 0));
  world.engine().RunSeconds(Car::kRegatherSeconds + 0.1);
  EXPECT_TRUE(car.IsWaiting()) << "a newcomer in the lane";
  EXPECT_LT(car.car->position().x, stranger.transform().position().x - 0.8f);
  // Clears the lane, so that the stranger can't be what stops the car in the rounds below.
  stranger.SetActive(false);

  const std::vector<std::pair<std::string, std::function<void(engine::GameObject&)>>> leavings{
      {"switched off", [](engine::GameObject& o) { o.SetActive(false); }},
      {"retagged", [](engine::GameObject& o) { o.tag = "Untagged"; }},
      {"destroyed", [](engine::GameObject& o) { o.scene().Destroy(o); }},
  };
  for (const auto& [how, leave] : leavings) {
    auto& player = world.scene().CreateGameObject("Player");
    player.tag = "Player";
    player.transform().SetPosition(car.car->position() + engine::Vector3(2, 0, 0.5f));
    world.engine().RunSeconds(Car::kRegatherSeconds + 0.1);
    // Without this the check after leaving would pass for a car that had not stopped in the first
    // place.
    ASSERT_TRUE(car.IsWaiting()) << how;
    leave(player);
    world.engine().RunFrames(2);
    EXPECT_FALSE(car.IsWaiting()) << how;
    world.engine().RunSeconds(0.3);  // drive on a little before the next one steps in
  }
}

// Walkers are looked up among the agents the scene holds: one made after the car started, and one that
// was switched off when the car last looked, must both stop it once they stand in its lane.
TEST_F(PenAndCarTest, TheCarSeesWalkersThatArriveOrWakeUpLater) {
  // The sleeper exists but is switched off when the car starts, and it is moved into the lane just
  // before it is switched on.
  Car& car = AddCar(4);
  auto& sleeper = world.scene().CreateGameObject("Sleeper");
  sleeper.AddComponent<engine::NavMeshAgent>();
  sleeper.SetActive(false);
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.engine().RunSeconds(0.3);
  auto& newcomer = world.scene().CreateGameObject("Newcomer");
  newcomer.AddComponent<engine::NavMeshAgent>();
  newcomer.transform().SetPosition(car.car->position() + engine::Vector3(2.5f, 0, 0));
  world.engine().RunSeconds(Car::kRegatherSeconds + 0.1);
  EXPECT_TRUE(car.IsWaiting()) << "a walker made later";
  // The newcomer has to go first and the car must be driving again; only then can the last wait be
  // put down to the sleeper.
  newcomer.SetActive(false);
  world.engine().RunFrames(2);
  ASSERT_FALSE(car.IsWaiting());
  sleeper.transform().SetPosition(car.car->position() + engine::Vector3(2, 0, 0.5f));
  sleeper.SetActive(true);
  world.engine().RunSeconds(Car::kRegatherSeconds + 0.1);
  EXPECT_TRUE(car.IsWaiting()) << "a walker switched on later";
}

TEST_F(PenAndCarTest, TheCarJumpsBackToTheStartAfterEveryDrive) {
  Car& car = AddCar(4);
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  EXPECT_NEAR(car.car->position().x, 0, 0.2f);
  world.engine().RunSeconds(2);
  EXPECT_NEAR(car.car->position().x, 4, 0.2f);
  world.engine().RunSeconds(2.1);
  EXPECT_LT(car.car->position().x, 0.5f);
  world.engine().RunSeconds(3.4);
  EXPECT_GT(car.car->position().x, 6.5f);
}

// The manager's level is raised first, then the car is told. Level 2 is the first entry of
// setLevel and moves the goal to the first expanded point at x = 16.
TEST_F(PenAndCarTest, TheCarFollowsTheLevel) {
  Car& car = AddCar(4);
  world.AddArea({0, 0, 0}, 1);
  world.Begin();
  world.manager->LevelUp();  // level 2, which is setLevel[0]
  car.SetGoalPos(2);
  EXPECT_TRUE(car.car->gameObject().activeSelf());
  EXPECT_EQ(car.goal->position(), engine::Vector3(16, 0, 0));
  world.engine().RunSeconds(2);
  EXPECT_NEAR(car.car->position().x, 4, 0.2f);  // this drive keeps the goal it started with
  car.SetGoalPos(2);
  world.engine().RunSeconds(2);
  EXPECT_NEAR(car.car->position().x, 8, 0.2f);  // the next one goes to the new goal
  // The manager is still at level 2 here; asking for level 3 switches the vehicle off.
  car.SetGoalPos(3);
  EXPECT_FALSE(car.car->gameObject().activeSelf());
}

}  // namespace
