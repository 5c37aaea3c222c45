// Shapes of the easing curves.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "platform/tween/ease.h"

using namespace engine;

namespace {

// Compares exactly, without a tolerance: a tween that ends a hair away from 1 would leave its
// object beside the target. Times below 0 and above 1 must give the end values too.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOneEvenOutsideTheRange) {
  for (Ease ease : AllEases()) {
    SCOPED_TRACE(EaseName(ease));
    EXPECT_EQ(ApplyEase(ease, 0), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1), 1.0f);
    EXPECT_EQ(ApplyEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, EveryEaseHasItsOwnName) {
  // The set drops repeated names, so its size matches the number of eases only if no two share a
  // name.
  std::set<std::string> names;
  for (Ease ease : AllEases()) names.insert(EaseName(ease));
  EXPECT_EQ(names.size(), AllEases().size());
  // EaseName gives a C string, so the text has to be compared and not the pointers.
  EXPECT_STREQ(EaseName(Ease::OutBounce), "OutBounce");
}

TEST(EaseTest, DefaultIsOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

struct KnownPoint {
  Ease ease;
  float t;
  float expected;
};

// Gives failure messages a readable parameter instead of raw bytes.
void PrintTo(const KnownPoint& point, std::ostream* out) {
  *out << EaseName(point.ease) << " at " << point.t;
}

class EaseKnownPointTest : public ::testing::TestWithParam<KnownPoint> {};

TEST_P(EaseKnownPointTest, MatchesTheCurve) {
  const KnownPoint& point = GetParam();
  EXPECT_NEAR(ApplyEase(point.ease, point.t), point.expected, 1e-4)
      << EaseName(point.ease) << " at " << point.t;
}

// The values follow from the formulas. InOutQuad at 0.75 is 1 - 2 * 0.25² = 0.875, and OutExpo at
// 0.5 is 1 - 2^-5 = 0.96875. OutBounce at 0.2 is still in its first fall, 7.5625 * 0.04 = 0.3025.
// InBounce mirrors it: at 0.5 it is 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseKnownPointTest,
    ::testing::Values(KnownPoint{Ease::Linear, 0.3f, 0.3f}, KnownPoint{Ease::InQuad, 0.5f, 0.25f},
                      KnownPoint{Ease::OutQuad, 0.5f, 0.75f}, KnownPoint{Ease::InOutQuad, 0.25f, 0.125f},
                      KnownPoint{Ease::InOutQuad, 0.75f, 0.875f}, KnownPoint{Ease::OutCubic, 0.5f, 0.875f},
                      KnownPoint{Ease::InCubic, 0.5f, 0.125f}, KnownPoint{Ease::InOutSine, 0.5f, 0.5f},
                      KnownPoint{Ease::OutSine, 0.5f, 0.7071068f},
                      KnownPoint{Ease::InBack, 0.5f, -0.0876975f},
                      KnownPoint{Ease::OutBack, 0.5f, 1.0876975f},
                      KnownPoint{Ease::OutBounce, 1 / 2.75f, 1.0f},
                      KnownPoint{Ease::OutBounce, 0.5f, 0.765625f},
                      KnownPoint{Ease::OutBounce, 0.2f, 0.3025f}, KnownPoint{Ease::InBounce, 0.5f, 0.234375f},
                      KnownPoint{Ease::OutExpo, 0.5f, 0.96875f}, KnownPoint{Ease::OutElastic, 0.1f, 1.25f}));

TEST(EaseTest, OutBounceNeverPassesTheEndAndTouchesItAtEachBounce) {
  int touches = 0;
  // With 2750 steps the contact points fall exactly on samples: 1000, 2000, 2500 and 2750. A
  // rounder count such as 1000 would step past some of them.
  for (int i = 0; i <= 2750; ++i) {
    float value = ApplyEase(Ease::OutBounce, i / 2750.0f);
    ASSERT_LE(value, 1.0f) << "at " << i / 2750.0f;
    ASSERT_GE(value, 0.0f) << "at " << i / 2750.0f;
    // Counts samples and not separate contacts, which is why the check below asks for at least
    // four. The small margin under 1 absorbs float rounding.
    if (value > 0.9999f) ++touches;
  }
  // The fall ends at 1/2.75, the bounces at 2/2.75 and 2.5/2.75, and the curve at 1.
  EXPECT_GE(touches, 4);
  // Halfway between the first two contacts the curve is at its lowest there, 0.75.
  EXPECT_LT(ApplyEase(Ease::OutBounce, 1.5f / 2.75f), 0.76f) << "the first bounce must dip back down";
}

TEST(EaseTest, InBackPullsBackBeforeGoingForward) {
  float lowest = 0;
  float lowestAt = 0;
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.0f;
    float value = ApplyEase(Ease::InBack, t);
    // Keeps both the depth and the time of the lowest sample. The curve t² * (2.70158t - 1.70158)
    // is lowest near t = 0.42, at about -0.1.
    if (value < lowest) lowest = value, lowestAt = t;
  }
  EXPECT_LT(ApplyEase(Ease::InBack, 0.2f), 0.0f);
  EXPECT_NEAR(lowest, -0.1, 0.01);
  EXPECT_LT(lowestAt, 0.5f);
  EXPECT_GT(ApplyEase(Ease::InBack, 0.9f), 0.5f);
}

TEST(EaseTest, OvershootingEasesPassTheEndBeforeSettling) {
  for (Ease ease : {Ease::OutBack, Ease::OutElastic}) {
    float highest = 0;
    // Stops at 0.99 because the end value itself is 1 and says nothing about overshooting.
    for (int i = 1; i < 100; ++i) highest = std::max(highest, ApplyEase(ease, i / 100.0f));
    EXPECT_GT(highest, 1.05f) << EaseName(ease);
  }
}

TEST(EaseTest, PlainCurvesClimbSteadily) {
  for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic,
                    Ease::InOutSine, Ease::OutExpo, Ease::InCirc}) {
    float previous = 0;
    for (int i = 1; i <= 100; ++i) {
      float value = ApplyEase(ease, i / 100.0f);
      // Equal neighbours are accepted, as a curve that flattens out may repeat a value in float
      // precision. Back, elastic and bounce eases are left out of the list because they turn
      // around on purpose.
      ASSERT_GE(value, previous) << EaseName(ease) << " at " << i / 100.0f;
      previous = value;
    }
  }
}

}  // namespace
