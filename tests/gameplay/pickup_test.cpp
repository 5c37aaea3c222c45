// Pick-ups flying to the player: the rest after activation, the flight, the collection distance,
// credits, meat pairs and coins.
#include <gtest/gtest.h>

#include "platform/physics/sphere_collider.h"
#include "resources/inventory_manager.h"
#include "resources/money.h"
#include "resources/object_pool.h"
#include "resources/resources_item.h"
#include "village/village_fixture.h"

namespace {

using engine::Vector3;

// The tests drive real components through the shared pool with a fixed step of 0.02 s, so rest
// times and flight distances can be worked out in whole frames.
class PickupTest : public ::testing::Test, public VillageFixture {
 protected:
  void SetUp() override {
    inventory = &engine.scene().CreateGameObject("Inventory").AddComponent<InventoryManager>();
    engine.RunFrames(1);
  }
  // A solid collider tagged `tag` whose origin is at `position` (its target point is 0.7 higher).
  engine::GameObject& Collector(Vector3 position, const std::string& tag = "Player") {
    // Pick-ups aim 0.7 above the collector's origin, which is why most tests spawn them at y =
    // 0.7: the flight is then level and its length is just the horizontal distance.
    auto& object = engine.scene().CreateGameObject(tag);
    object.tag = tag;
    object.transform().SetPosition(position);
    object.AddComponent<engine::SphereCollider>().radius = 0.3f;
    return object;
  }
  // A pick-up template in the asset scene.
  engine::GameObject& ItemTemplate(CropType kind, float speed = 15) {
    // Each call makes a new template. To get a pooled copy back, a test has to spawn from the same
    // template again.
    auto& object = engine.assetScene().CreateGameObject("Item");
    auto& item = object.AddComponent<ResourcesItem>();
    item.currentCropType = kind;
    item.speed = speed;
    item.scaleValue = Vector3(0.5f);
    return object;
  }
  ResourcesItem& Spawn(const engine::GameObject& original, Vector3 at) {
    return *ObjectPool::instance()
                .GetGameObject(original, at, engine::Quaternion(1, 0, 0, 0))
                .GetComponent<ResourcesItem>();
  }
  // Steps until the pick-up's rest is over (it moves from the next frame on).
  void StepUntilCollectable(const ResourcesItem& item) {
    // The limit of 100 frames, 2 s, keeps a pick-up that never becomes ready from hanging the
    // test. Stopping here means the next Step is the first one with movement, so frames can be
    // counted from it.
    for (int i = 0; i < 100 && !item.isGetting; ++i) Step();
  }
  int Amount(CropType kind) const { return inventory->GetResourcesAmount(kind); }
  void Step(int frames = 1) { engine.RunFrames(frames, 0.02f); }

  InventoryManager* inventory = nullptr;
};

TEST_F(PickupTest, RestsForSevenTenthsOfASecondAfterEveryActivation) {
  Collector({0, 0, 0});
  auto& original = ItemTemplate(CropType::Cabbage, 1);
  ResourcesItem& item = Spawn(original, {2, 0.7f, 0});
  EXPECT_EQ(item.transform().localScale(), Vector3(0.5f));
  // The rest is 0.7 s: 34 frames end just short of it, and the three below reach 0.74 s.
  Step(34);  // 0.68 s
  EXPECT_EQ(item.transform().position(), Vector3(2, 0.7f, 0));
  Step(3);
  EXPECT_LT(item.transform().position().x, 2) << "moving once the rest is over";

  // Deactivating must clear isGetting; otherwise a copy taken from the pool again would fly off
  // without its rest.
  item.gameObject().SetActive(false);
  EXPECT_FALSE(item.isGetting);
  ResourcesItem& reused = Spawn(original, {2, 0.7f, 0});
  EXPECT_EQ(&reused, &item) << "the pool hands the same copy back";
  // 30 frames are 0.6 s, still inside the new rest.
  Step(30);
  EXPECT_EQ(item.transform().position(), Vector3(2, 0.7f, 0)) << "a reused pick-up rests again";
}

TEST_F(PickupTest, FliesAtConstantSpeedAndCollectsWithinAFifthOfAUnit) {
  Collector({0, 0, 0});
  struct Case {
    Vector3 start;  // relative to the target point (0, 0.7, 0)
    float speed;
    int framesToCollect;  // after the rest; -1: not within 10 frames
  };
  // Speed 15 covers 0.3 in a step of 0.02 s. The first case shows that the last step stops at the
  // target instead of overshooting. Speed 0 removes the flight, so the two middle cases test only
  // the distance limit: 0.2 counts, 0.2005 does not.
  const Case cases[] = {{{0.25f, 0, 0}, 15, 1},  // 0.3 a frame: lands on the target at once
                        {{0.2f, 0, 0}, 0, 1},    // exactly 0.2 away is close enough
                        {{0.2005f, 0, 0}, 0, -1},
                        {{0, 0, 1.05f}, 15, 3}};  // 1.05 → 0.75 → 0.45 → 0.15
  for (const Case& c : cases) {
    const int before = Amount(CropType::Carrot);
    ResourcesItem& item = Spawn(ItemTemplate(CropType::Carrot, c.speed), Vector3(0, 0.7f, 0) + c.start);
    StepUntilCollectable(item);
    int frames = 0;
    // The inventory is the sign of collection; the limit of 10 frames ends the case that must not
    // be collected.
    while (Amount(CropType::Carrot) == before && frames < 10) {
      Step();
      ++frames;
    }
    if (c.framesToCollect < 0) {
      EXPECT_EQ(Amount(CropType::Carrot), before) << engine::math::ToString(c.start);
      // An uncollected pick-up would otherwise stay active beside the next case's one.
      item.gameObject().SetActive(false);
    } else {
      EXPECT_EQ(frames, c.framesToCollect) << engine::math::ToString(c.start);
      EXPECT_EQ(Amount(CropType::Carrot), before + 1);
      EXPECT_FALSE(item.gameObject().activeSelf()) << "back in the pool";
    }
  }
}

TEST_F(PickupTest, HoversOutsideTheRadiusAndResumesWhenThePlayerReturns) {
  auto& player = Collector({0, 0, 0});
  ResourcesItem& item = Spawn(ItemTemplate(CropType::Coin, 2), {3, 0.7f, 0});
  // 0.8 s: the rest is over and the pick-up has flown for about 0.1 s, so it is stopped in
  // mid-flight, not before its start.
  Step(40);
  player.transform().SetPosition({20, 0, 0});
  // One frame lets the pick-up find the player gone before its resting place is read.
  Step();
  const Vector3 stopped = item.transform().position();
  Step(20);
  EXPECT_EQ(item.transform().position(), stopped);
  player.transform().SetPosition({0, 0, 0});
  Step(200);
  EXPECT_EQ(Amount(CropType::Coin), 1);
}

TEST_F(PickupTest, HeldPickupsStayUntilReleasedAndLargeAmountsCreditAtOnce) {
  Collector({0, 0, 0});
  auto& original = ItemTemplate(CropType::Hamburger);
  // Set on the template before spawning, so the copy starts with these values.
  original.GetComponent<ResourcesItem>()->isLargeAmount = true;
  original.GetComponent<ResourcesItem>()->amount = 5;
  ResourcesItem& item = Spawn(original, {1, 0.7f, 0});
  item.IsFind(false);
  // 1.2 s is well past the rest, so only IsFind(false) is holding it back.
  Step(60);
  EXPECT_EQ(Amount(CropType::Hamburger), 0);
  item.IsFind(true);
  // From 1 away at 0.3 a frame: 0.7, 0.4, 0.1, so it is collected on the third of these five
  // frames. The rest ran out while it was held and does not start again on release.
  Step(5);
  EXPECT_EQ(Amount(CropType::Hamburger), 5);
}

// Credit is given per collider, not per player. The pick-up is 0.05 from both target points, and
// they are only 0.1 apart, so both stay within 0.2 wherever it moves and one frame pays twice.
TEST_F(PickupTest, TwoPlayerCollidersInReachCreditTwice) {
  Collector({0, 0, 0});
  Collector({0, 0, 0.1f});
  ResourcesItem& item = Spawn(ItemTemplate(CropType::Coin), {0, 0.7f, 0.05f});
  StepUntilCollectable(item);
  Step();
  EXPECT_EQ(Amount(CropType::Coin), 2);
}

// The pieces are 6 apart with a radius of 3, so a player standing 0.5 outside one end reaches that
// piece but not the other, 6.5 away. That lets the pieces be collected one at a time.
TEST_F(PickupTest, MeatPairComesBackWholeAfterBothPiecesWereCollected) {
  auto& pair = engine.assetScene().CreateGameObject("MeatPair");
  auto& a = engine.assetScene().CreateGameObject("A", &pair.transform());
  auto& b = engine.assetScene().CreateGameObject("B", &pair.transform());
  a.transform().SetLocalPosition({0, 0, 0});
  b.transform().SetLocalPosition({0, 0, 6});
  for (auto* piece : {&a, &b}) {
    auto& item = piece->AddComponent<ResourcesItem>();
    item.currentCropType = CropType::Meat;
    item.radius = 3;
  }
  // The pieces refer to each other inside the template; in a copy these references must lead to
  // the copy's own pieces, so that each can tell whether its partner is gone.
  a.GetComponent<ResourcesItem>()->otherMeat.Reset(&b);
  b.GetComponent<ResourcesItem>()->otherMeat.Reset(&a);

  auto& player = Collector({0, 0, -0.5f});
  auto& copy = ObjectPool::instance().GetGameObject(pair, {0, 0.7f, 0}, engine::Quaternion(1, 0, 0, 0));
  engine::GameObject& copyA = copy.transform().GetChild(0)->gameObject();
  engine::GameObject& copyB = copy.transform().GetChild(1)->gameObject();
  Step(40);
  EXPECT_EQ(Amount(CropType::Meat), 1);
  EXPECT_FALSE(copyA.activeSelf());
  EXPECT_TRUE(copy.activeSelf()) << "the first piece goes alone";
  player.transform().SetPosition({0, 0, 6.5f});
  Step(40);
  EXPECT_EQ(Amount(CropType::Meat), 2);
  EXPECT_FALSE(copy.activeSelf()) << "the last piece returns the pair";

  // Moved out of reach first, so the returning pieces are not collected again.
  player.transform().SetPosition({50, 0, 0});
  auto& again = ObjectPool::instance().GetGameObject(pair, {0, 0.7f, 0}, engine::Quaternion(1, 0, 0, 0));
  EXPECT_EQ(&again, &copy);
  // The pieces were hidden one by one, so bringing back the parent alone would leave them
  // inactive.
  EXPECT_TRUE(copyA.activeSelf());
  EXPECT_TRUE(copyB.activeSelf());
}

TEST_F(PickupTest, CoinsFlyToIoCollectorsTooAndShrinkOnTheWay) {
  Collector({0, 0, 0}, "IO");
  auto& coinTemplate = engine.assetScene().CreateGameObject("Coin");
  coinTemplate.AddComponent<Money>().speed = 2;
  auto& coin =
      ObjectPool::instance().GetGameObject(coinTemplate, {3, 0.7f, 0}, engine::Quaternion(1, 0, 0, 0));
  EXPECT_EQ(coin.transform().localScale(), Vector3(1));
  // 0.9 s in, the coin is still flying but already under half its starting scale of 1.
  Step(45);
  EXPECT_LT(coin.transform().localScale().x, 0.5f);
  // Altogether 145 frames, 2.9 s; at 2 units a second that is ample for the 3 units to the
  // collector.
  Step(100);
  EXPECT_EQ(Amount(CropType::Coin), 1) << "an IO collector still credits the player's inventory";
  EXPECT_FALSE(coin.activeSelf());
}

}  // namespace
