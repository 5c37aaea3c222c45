#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "backend/render/mipmap_chain.h"

namespace backend {
namespace {

// Sizes of the levels below the picture, as glGenerateMipmap makes them (halved, rounded down, at least 1).
TEST(MipmapChainTest, LevelSizesHalveDownToOneTexel) {
  struct Case {
    int width, height;
    std::vector<std::pair<int, int>> levels;
  };
  const Case cases[] = {
      {1, 1, {}},
      {2, 2, {{1, 1}}},
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {1, 5, {{1, 2}, {1, 1}}},
      {15, 7, {{7, 3}, {3, 1}, {1, 1}}},
      {640, 240, {{320, 120}, {160, 60}, {80, 30}, {40, 15}, {20, 7}, {10, 3}, {5, 1}, {2, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> picture(size_t(c.width) * c.height * 4, 200);
    std::vector<MipLevel> levels = MipmapChain(picture.data(), c.width, c.height);
    ASSERT_EQ(levels.size(), c.levels.size()) << c.width << "x" << c.height;
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.levels[i].first) << c.width << "x" << c.height << " level " << i + 1;
      EXPECT_EQ(levels[i].height, c.levels[i].second) << c.width << "x" << c.height << " level " << i + 1;
      EXPECT_EQ(levels[i].rgba.size(), size_t(levels[i].width) * levels[i].height * 4);
      for (unsigned char value : levels[i].rgba) ASSERT_EQ(value, 200) << "a flat picture stays flat";
    }
  }
}

// Each texel is the rounded mean of its 2 x 2 block, every channel alone (alpha is not premultiplied in).
TEST(MipmapChainTest, TexelsAverageTheirBlockPerChannel) {
  // 3 x 2: the odd third column has no partner and is left out of the 1 x 1 level.
  const unsigned char picture[] = {
      0,   10, 255, 0,   /**/ 100, 20, 255, 255, /**/ 9, 9, 9, 9,
      255, 30, 0,   255, /**/ 1,   41, 0,   0,   /**/ 9, 9, 9, 9,
  };
  std::vector<MipLevel> levels = MipmapChain(picture, 3, 2);
  ASSERT_EQ(levels.size(), 1u);
  ASSERT_EQ(levels[0].rgba.size(), 4u);
  EXPECT_EQ(levels[0].rgba[0], 89);   // (0 + 100 + 255 + 1 + 2) / 4
  EXPECT_EQ(levels[0].rgba[1], 25);   // (10 + 20 + 30 + 41 + 2) / 4, rounded to nearest
  EXPECT_EQ(levels[0].rgba[2], 128);  // (255 + 255 + 0 + 0 + 2) / 4
  EXPECT_EQ(levels[0].rgba[3], 128);

  // A checkerboard of black and white becomes mid grey at the next level, and stays there below.
  std::vector<unsigned char> board(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 4; ++c) board[(y * 8 + x) * 4 + c] = (x + y) % 2 ? 255 : 0;
  for (const MipLevel& level : MipmapChain(board.data(), 8, 8))
    for (unsigned char value : level.rgba) ASSERT_EQ(value, 128) << level.width << "x" << level.height;
}

}  // namespace
}  // namespace backend
