// Wall configurations: a wall shows exactly while its side's bit is clear.
#include "world/area_walls.h"

#include <gtest/gtest.h>

#include "platform/loop/engine.h"

namespace {

// True means the bit is clear. For 6 (binary 0110) bits 1 and 2 give false, bits 0 and 3 true. Bit
// 35 counts as bit 3, which is set in 8. For -1, bit 31 masks to a negative number, and since only
// a positive result counts as set, the answer is true.
TEST(AreaWallsTest, BitTestAnswersTrueForAClearBit) {
  const std::tuple<int, int, bool> table[] = {
      {6, 0, true},   {6, 1, false},  {6, 2, false},  {6, 3, true},
      {0, 0, true},   {15, 3, false}, {1, 32, false},  // shift taken mod 32
      {8, 35, false}, {-1, 31, true}};                 // the sign bit reads as not positive
  for (const auto& [configuration, k, clear] : table)
    EXPECT_EQ(AreaWalls::IsKthBisSet(configuration, k), clear) << configuration << " bit " << k;
}

TEST(AreaWallsTest, ConfigurationShowsTheWallsOfClosedSides) {
  engine::Engine engine;
  auto& root = engine.scene().CreateGameObject("Walls");
  auto& walls = root.AddComponent<AreaWalls>();
  // The slots follow the bit order, front 0 to left 3. Thus 5 (0101) hides front and back, and 9
  // (1001) hides front and left.
  engine::Ref<engine::GameObject>* slots[] = {&walls.frontWall, &walls.rightWall, &walls.backWall,
                                              &walls.leftWall};
  for (auto* slot : slots) slot->Reset(&engine.scene().CreateGameObject("Wall", &root.transform()));
  // front, right, back, left shown
  const std::pair<int, std::array<bool, 4>> table[] = {{0, {true, true, true, true}},
                                                       {15, {false, false, false, false}},
                                                       {5, {false, true, false, true}},
                                                       {9, {false, true, true, false}},
                                                       {2, {true, false, true, true}}};
  for (const auto& [configuration, shown] : table) {
    // The rows share one object, so a call must also show walls again: after 15 has hidden all
    // four, 5 has to bring back right and left.
    walls.Configiure(configuration);
    for (int side = 0; side < 4; ++side)
      EXPECT_EQ((*slots[side])->activeSelf(), shown[side])
          << "configuration " << configuration << " side " << side;
  }
}

}  // namespace
