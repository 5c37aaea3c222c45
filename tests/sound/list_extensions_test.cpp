/*
 * Exercises the list helpers on a five-element list and on empty ones: emptiness, random picks,
 * shuffling, and lookup by a wrapped, clamped or checked index. The two index suites are driven by
 * tables, so a new index rule is pinned by adding a row to a Values list. Both int lists are
 * shared constants.
 */
#include "sound/list_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>

namespace {

// Each element is its index plus 10, so an index returned in place of an element shows up at once.
const std::vector<int> kFive{10, 11, 12, 13, 14};
const std::vector<int> kEmpty;

TEST(ListExtensionsTest, EmptyListsGiveNone) {
  EXPECT_TRUE(ListExtensions::IsEmpty(kEmpty));
  EXPECT_FALSE(ListExtensions::IsEmpty(kFive));
  // -1 is no valid index, so a caller has to check it before using it as a subscript.
  EXPECT_EQ(ListExtensions::RandomIndex(kEmpty), -1);
  EXPECT_EQ(ListExtensions::Random(std::vector<std::shared_ptr<int>>{}), nullptr);
  EXPECT_EQ(ListExtensions::GetByLoopIndex(std::vector<std::string>{}, 3), "");
  // The fallback is the element type's empty value; for ints that is 0, which looks the same as a
  // stored 0.
  EXPECT_EQ(ListExtensions::GetByClampIndex(kEmpty, 3), 0);
}

struct IndexCase {
  int index;
  int loop;
  int clamp;
};

class ListIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ListIndexTest, WrapsAndClamps) {
  // Index 7 wraps to 7 - 5 = 2 and gives 12, while -6 wraps to -6 + 10 = 4 and gives 14.
  EXPECT_EQ(ListExtensions::GetByLoopIndex(kFive, GetParam().index), GetParam().loop);
  EXPECT_EQ(ListExtensions::GetByClampIndex(kFive, GetParam().index), GetParam().clamp);
}

// Negative indices wrap from the end.
INSTANTIATE_TEST_SUITE_P(Indices, ListIndexTest,
                         ::testing::Values(IndexCase{0, 10, 10}, IndexCase{4, 14, 14}, IndexCase{5, 10, 14},
                                           IndexCase{7, 12, 14}, IndexCase{-3, 12, 10}, IndexCase{-1, 14, 10},
                                           IndexCase{-5, 10, 10}, IndexCase{-6, 14, 10}));

struct SafeIndexCase {
  int index;
  bool found;
  int element;
};

class ListSafeIndexTest : public ::testing::TestWithParam<SafeIndexCase> {};

TEST_P(ListSafeIndexTest, AnswersOnlyInsideTheList) {
  // -99 is neither an element nor an expected result, so a failed lookup must overwrite it with 0
  // rather than leave it alone.
  int element = -99;
  EXPECT_EQ(ListExtensions::TryGetByIndex(kFive, GetParam().index, element), GetParam().found);
  EXPECT_EQ(element, GetParam().element);
}

INSTANTIATE_TEST_SUITE_P(Indices, ListSafeIndexTest,
                         ::testing::Values(SafeIndexCase{0, true, 10}, SafeIndexCase{4, true, 14},
                                           SafeIndexCase{5, false, 0}, SafeIndexCase{-1, false, 0},
                                           SafeIndexCase{100, false, 0}));

TEST(ListExtensionsTest, RandomIndexCoversTheListUniformly) {
  // The fixed seed makes the counts below repeatable.
  engine::Random::InitState(3);
  std::vector<int> counts(5);
  for (int i = 0; i < 1000; ++i) counts[static_cast<size_t>(ListExtensions::RandomIndex(kFive))]++;
  // 1000 draws over 5 indices average 200 each with a standard deviation of about 12.6, so 60 is a
  // wide margin.
  for (int count : counts) EXPECT_NEAR(count, 200, 60);
  int element = ListExtensions::Random(kFive);
  EXPECT_TRUE(element >= 10 && element <= 14);
}

TEST(ListExtensionsTest, ShuffleIsAFreshPermutation) {
  std::vector<int> ordered(20);
  std::iota(ordered.begin(), ordered.end(), 0);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 5; ++i) {
    std::vector<int> shuffled = ListExtensions::Shuffle(ordered);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), ordered.begin(), ordered.end()));
    // The set drops equal orders, so its size reaches 5 when no two shuffles agree.
    orders.insert(shuffled);
  }
  EXPECT_EQ(orders.size(), 5u);  // 20! orders: five draws never repeat in practice
  EXPECT_TRUE(ListExtensions::Shuffle(kEmpty).empty());
}

}  // namespace
