// Land chunks: one unit per payment, the unlock at 0 with its experience, and visibility by level.
#include <gtest/gtest.h>

#include "world/mini_world.h"

namespace {

// The two events are static and outlive a test. The handlers capture this object, so the
// destructor has to remove them by their tokens, or a later test would call into a destroyed
// fixture.
class ChunkTest : public testing::Test {
 protected:
  ChunkTest() {
    priceChanged = Chunk::OnPriceChanged.Add([this] { ++priceChanges; });
    unlockedToken = Chunk::OnUnlocked.Add([this] { ++unlocks; });
  }
  ~ChunkTest() override {
    Chunk::OnPriceChanged.Remove(priceChanged);
    Chunk::OnUnlocked.Remove(unlockedToken);
  }
  void Coins(int amount) { world.inventory->CropHarvestLargeCallback(CropType::Coin, amount); }

  // Declared before the world so that the folder exists when the world is built and is still there
  // when it is destroyed, since members go in reverse order.
  TempDataFolder folder;
  MiniWorld world;
  int priceChanges = 0;
  int unlocks = 0;
  engine::Multicast<>::Token priceChanged = 0, unlockedToken = 0;
};

// The price of 3 falls by one per call, so 5 coins leave 2. The experience of 25 arrives once,
// with the unlock.
TEST_F(ChunkTest, EachPaymentTakesOneUnitUntilTheChunkOpens) {
  Chunk& chunk = world.AddChunk(3, 1, CropType::Coin, 25);
  world.Begin();
  Coins(5);
  std::vector<std::string> labels;
  for (int i = 0; i < 3; ++i) {
    chunk.TryUnlock();
    labels.push_back(chunk.priceText->text);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "1", "0"}));
  EXPECT_EQ(priceChanges, 3);
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(world.inventory->GetResourcesAmount(CropType::Coin), 2);
  EXPECT_EQ(world.manager->GetExp(), 25);
  EXPECT_TRUE(chunk.IsUnlocked());
  EXPECT_FALSE(chunk.lockedElements->activeSelf());
  EXPECT_EQ(engine::OrderedJson::parse(MiniWorld::WorldText())["chunkPrices"][0], 0);  // saved at once
}

TEST_F(ChunkTest, UnlockedContentGrowsFromNothingInAThirdOfASecond) {
  Chunk& chunk = world.AddChunk(1);
  world.Begin();
  Coins(1);
  chunk.TryUnlock();
  engine::Transform& content = chunk.unlockedElements->transform();
  EXPECT_TRUE(chunk.unlockedElements->activeSelf());
  EXPECT_EQ(content.localScale(), engine::Vector3(0));
  EXPECT_TRUE(chunk.smokeParticle->isPlaying());
  world.engine().RunSeconds(0.15);
  // After 0.15 s of a third of a second the scale is about 0.45, inside the 0.06 allowed around
  // 0.5.
  EXPECT_NEAR(content.localScale().x, 0.5f, 0.06f);  // linear
  world.engine().RunSeconds(0.2);
  EXPECT_EQ(content.localScale(), engine::Vector3(1));
}

TEST_F(ChunkTest, NoUnitOfTheKindMeansNoPayment) {
  Chunk& chunk = world.AddChunk(4, 1, CropType::Carrot);
  world.Begin();
  Coins(3);
  chunk.TryUnlock();
  // True doesn't mean that a unit was paid: the price, label and event count below all stay as
  // they were.
  EXPECT_TRUE(chunk.TryUseResources());
  EXPECT_EQ(chunk.GetCurrentPrice(), 4);
  EXPECT_EQ(chunk.priceText->text, "4");
  EXPECT_EQ(priceChanges, 0);
  EXPECT_EQ(world.inventory->GetResourcesAmount(CropType::Coin), 3);
}

// Restoring an opened chunk must not count as a new unlock, or its experience would be granted
// again on each load.
TEST_F(ChunkTest, AStoredPriceOfZeroOpensSilently) {
  Chunk& chunk = world.AddChunk(10);
  chunk.Initialize(0);
  EXPECT_TRUE(chunk.IsUnlocked());
  EXPECT_EQ(chunk.unlockedElements->transform().localScale(), engine::Vector3(0));
  EXPECT_EQ(unlocks, 0);
  EXPECT_EQ(world.manager->GetExp(), 0);
}

TEST_F(ChunkTest, AStoredPartialPriceNeedsOnlyTheRest) {
  Chunk& chunk = world.AddChunk(10);
  world.Begin();
  // Replaces only the price still due. The initial price stays at 10, as the last check shows.
  chunk.Initialize(2);
  EXPECT_EQ(chunk.priceText->text, "2");
  Coins(2);
  chunk.TryUnlock();
  chunk.TryUnlock();
  EXPECT_TRUE(chunk.IsUnlocked());
  EXPECT_EQ(chunk.GetInitialPrice(), 10);
}

// The world starts at level 1, so a cap of 3 needs two level-ups and the first changes nothing for
// the later chunk.
TEST_F(ChunkTest, AChunkShowsFromItsCapLevel) {
  Chunk& early = world.AddChunk(5, 1);
  Chunk& later = world.AddChunk(5, 3);
  world.Begin();
  EXPECT_TRUE(early.gameObject().activeSelf());
  EXPECT_FALSE(later.gameObject().activeSelf());
  world.manager->LevelUp();
  EXPECT_FALSE(later.gameObject().activeSelf());
  world.manager->LevelUp();
  EXPECT_TRUE(later.gameObject().activeSelf());
}

}  // namespace
