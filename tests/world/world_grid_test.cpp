// The area grid: cells from world positions, walls from open neighbours, the revealed frontier.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "world/mini_world.h"

namespace {

bool Shown(const engine::Ref<engine::GameObject>& wall) {
  return wall->activeSelf();
}

// front, right, back, left
std::array<bool, 4> WallsOf(const MiniWorld::AreaParts& parts) {
  return {Shown(parts.walls->frontWall), Shown(parts.walls->rightWall), Shown(parts.walls->backWall),
          Shown(parts.walls->leftWall)};
}

// With the default grid a cell is 5 units wide and the origin is cell 10. So 12.5 / 5 = 2.5 rounds
// to 2 and gives cell 12, 17.5 / 5 = 3.5 rounds to 4 and gives 14, and -7.5 / 5 = -1.5 rounds to
// -2 and gives 8. 47.4 / 5 = 9.48 stays just under the half and gives 19.
TEST(WorldGridTest, CellsRoundHalvesToEvenAroundTheCentre) {
  TempDataFolder folder;
  MiniWorld world;
  const std::tuple<engine::Vector3, int, int> table[] = {
      {{12.5f, 0, -7.5f}, 12, 8}, {{17.5f, 0, 0}, 14, 10}, {{0, 0, 0}, 10, 10}, {{-50, 0, 47.4f}, 0, 19}};
  std::vector<Area*> areas;
  for (const auto& [position, x, z] : table) areas.push_back(world.AddArea(position, 1).area);
  world.Begin();
  for (size_t i = 0; i < areas.size(); ++i)
    EXPECT_EQ(world.manager->GetGridArea(std::get<1>(table[i]), std::get<2>(table[i])), areas[i]) << i;
}

// Position 1 is 0.2 of a cell and rounds to 0, so both areas map to cell (10, 10). The area added
// later wins the cell.
TEST(WorldGridTest, AnAreaInAnOccupiedCellReplacesTheOneBefore) {
  TempDataFolder folder;
  MiniWorld world;
  world.AddArea({0, 0, 0}, 1);
  Area* later = world.AddArea({1, 0, 1}, 1).area;
  world.Begin();
  EXPECT_EQ(world.manager->GetGridArea(10, 10), later);
}

TEST(WorldGridTest, AnAreaOutsideTheGridIsLeftOutWithAWarning) {
  TempDataFolder folder;
  MiniWorld world;
  auto inside = world.AddArea({0, 0, 0}, 1);
  // 500 / 5 + 10 is cell 110, far past the grid's edge.
  world.AddArea({500, 0, 0}, 1);
  // The capture has to exist before Begin, since the warning is logged while the areas are being
  // placed.
  engine::LogCapture log;
  world.Begin();
  EXPECT_TRUE(log.Contains("Stage/Area2"));
  EXPECT_EQ(world.manager->GetGridArea(10, 10), inside.area);
}

TEST(WorldGridTest, WallsHideTowardOpenNeighboursOnly) {
  TempDataFolder folder;
  MiniWorld world;
  // A plus shape around the centre; level 1 opens the centre, the +z and the -x arm.
  auto centre = world.AddArea({0, 0, 0}, 1);
  auto front = world.AddArea({0, 0, 5}, 1);
  auto right = world.AddArea({5, 0, 0}, 2);
  auto back = world.AddArea({0, 0, -5}, 2);
  auto left = world.AddArea({-5, 0, 0}, 1);
  world.Begin();
  // Only the +z and -x neighbours are open, so the front and left walls go. They are the first and
  // last of the four sides, and as bits 1 + 8 = 9.
  EXPECT_EQ(WallsOf(centre), (std::array<bool, 4>{false, true, true, false}));  // configuration 9
  EXPECT_EQ(WallsOf(front), (std::array<bool, 4>{true, true, false, true}));
  // The rule looks at the neighbour's state and not at the area's own: this area is still locked,
  // yet its left wall hides because the centre is open. The centre keeps its right wall, since
  // this area is closed.
  EXPECT_EQ(WallsOf(right), (std::array<bool, 4>{true, true, true, false}));  // locked areas too
  EXPECT_EQ(WallsOf(back), (std::array<bool, 4>{false, true, true, true}));
  EXPECT_EQ(WallsOf(left), (std::array<bool, 4>{true, false, true, true}));
}

TEST(WorldGridTest, CellsOutsideTheGridCountAsClosed) {
  TempDataFolder folder;
  MiniWorld world;
  // The size has to be set before Begin places the areas. With 2 cells the origin becomes cell 1,
  // so x = -5 lands in cell 0.
  world.manager->gridSize = 2;
  auto corner = world.AddArea({0, 0, 0}, 1);   // cell (1, 1), the last cell
  auto beside = world.AddArea({-5, 0, 0}, 1);  // cell (0, 1)
  world.Begin();
  // The right and front neighbours would be cells (2, 1) and (1, 2), past the last index, and the
  // back neighbour (1, 0) is empty. All three count as closed, so only the wall toward cell (0, 1)
  // hides.
  EXPECT_EQ(WallsOf(corner), (std::array<bool, 4>{true, true, true, false}));
  EXPECT_EQ(WallsOf(beside), (std::array<bool, 4>{true, false, true, true}));
}

// Only the four direct neighbours count. The open area is at (10, 10): the side area at (11, 10)
// touches it, the diagonal one at (11, 11) shares only a corner, and the far one at (12, 10)
// borders only the side area, which is locked itself.
TEST(WorldGridTest, OnlyLockedAreasBesideOpenLandAreRevealed) {
  TempDataFolder folder;
  MiniWorld world;
  world.AddArea({0, 0, 0}, 1);
  auto side = world.AddArea({5, 0, 0}, 3);
  auto diagonal = world.AddArea({5, 0, 5}, 3);
  auto far = world.AddArea({10, 0, 0}, 3);
  world.Begin();
  EXPECT_TRUE(side.area->lockedElements->activeSelf());
  EXPECT_FALSE(diagonal.area->lockedElements->activeSelf());
  EXPECT_FALSE(far.area->lockedElements->activeSelf());
}

TEST(WorldGridTest, LevelUpOpensAreasAndChunksAtTheirCapsAndRebuildsTheMesh) {
  TempDataFolder folder;
  MiniWorld world;
  world.AddArea({0, 0, 0}, 1);
  auto second = world.AddArea({5, 0, 0}, 2);
  auto third = world.AddArea({10, 0, 0}, 3);
  Chunk& chunk3 = world.AddChunk(5, 3);
  world.Begin();
  world.manager->LevelUp();
  ASSERT_EQ(world.manager->GetLevel(), 2);
  // The baseline is taken after the first level-up, so earlier bakes do not count. The second
  // level-up opens both an area and a chunk and still adds only one bake.
  int bakes = world.manager->meshBakeCount();
  EXPECT_FALSE(third.area->IsUnlocked());
  EXPECT_FALSE(chunk3.gameObject().activeSelf());
  EXPECT_TRUE(third.area->lockedElements->activeSelf());  // now beside open land
  world.manager->LevelUp();
  EXPECT_TRUE(third.area->IsUnlocked());
  EXPECT_TRUE(third.area->unlockedElements->activeSelf());
  EXPECT_TRUE(chunk3.gameObject().activeSelf());
  // Opening the third area also updates its neighbour: the second area's wall toward it
  // disappears.
  EXPECT_FALSE(Shown(second.walls->rightWall));
  EXPECT_EQ(world.manager->meshBakeCount(), bakes + 1);
  // The test never calls Save, so the new level reached the file through LevelUp itself.
  auto saved = engine::OrderedJson::parse(world.WorldText());
  EXPECT_EQ(saved["level"], 3);
  EXPECT_EQ(saved["exp"], 0);
}

}  // namespace
