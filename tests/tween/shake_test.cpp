// Shakes: the path they follow and the position they leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/loop/engine.h"
#include "platform/loop/random.h"
#include "platform/scene/game_object.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/tweens.h"

using namespace engine;

namespace {

class ShakeTest : public ::testing::Test {
 protected:
  Engine engine;
};

struct ShakeCase {
  const char* name;
  ShakeSettings settings;
  int loops;
  Ease ease;
};

void PrintTo(const ShakeCase& shake, std::ostream* out) {
  *out << shake.name;
}

class ShakeEndsTest : public ShakeTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeEndsTest, EndsExactlyAtItsStartPositionAfterMovingAway) {
  const ShakeCase& shake = GetParam();
  Transform& parent = engine.scene().CreateGameObject("Parent").transform();
  // The parent stands away from the origin so that mixing up local and world positions would show
  // as an error of about 100 units.
  parent.SetPosition({100, 0, 0});
  Transform& object = engine.scene().CreateGameObject("Balloon", &parent).transform();
  // Uneven values, so that errors from adding and subtracting offsets would show in the exact
  // comparison at the end.
  const Vector3 start(0.3f, 1.7f, -2.2f);
  object.SetLocalPosition(start);
  Tweens::ShakePosition(object, shake.settings).SetLoops(shake.loops).SetEase(shake.ease);
  float farthest = 0;
  const Vector3& axes = shake.settings.strength;
  float strength = std::max({axes.x, axes.y, axes.z});
  // Rounding moves each axis by up to 0.5, which over three axes is at most sqrt(0.75), about
  // 0.866; hence 0.87.
  float bound =
      strength + (shake.settings.snapping ? 0.87f : 1e-4f);  // rounding adds up to half a unit an axis
  // The run covers all loops: BalloonCycles takes 0.5 * 4 * 60 = 120 frames.
  int frames = static_cast<int>(shake.settings.duration * shake.loops * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) {
    engine.RunFrames(1);
    float away = math::Distance(object.localPosition(), start);
    farthest = std::max(farthest, away);
    ASSERT_LE(away, bound) << "frame " << i;
  }
  EXPECT_GT(farthest, 0.2f * strength) << "it must actually shake";
  // An exact match is required. With a tolerance, repeated hits could slowly carry the object away
  // from its place.
  EXPECT_EQ(object.localPosition(), start);
}

// The settings are listed as duration, strength, turns per second, randomness in degrees,
// snapping, fade-out and, where given, the kind of randomness. The cases vary these along with
// loops and ease, because the return to the start must not depend on them.
INSTANTIATE_TEST_SUITE_P(
    Settings, ShakeEndsTest,
    ::testing::Values(
        ShakeCase{"HouseHit", {1, Vector3(3), 30, 1, false, true, ShakeRandomness::Full}, 1, kDefaultEase},
        ShakeCase{"BalloonCycles", {0.5f, Vector3(3), 30, 1, false, true}, 4, Ease::Linear},
        ShakeCase{"NoFade", {0.4f, Vector3(0.5f), 20, 90, false, false}, 1, Ease::Linear},
        ShakeCase{"Snapped", {1, Vector3(4), 10, 90, true, true}, 1, Ease::Linear},
        ShakeCase{
            "Harmonic", {1, Vector3(2), 15, 60, false, true, ShakeRandomness::Harmonic}, 2, Ease::Linear},
        ShakeCase{"OneAxis", {0.5f, Vector3(1, 0, 0), 12, 180, false, true}, 1, Ease::OutQuad}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShakeTest, PathHasOneTurnPerVibrationAndZeroEnds) {
  ShakeSettings settings{0.5f, Vector3(2), 30, 90};
  ShakePath path(settings);
  // 0.5 s at 30 turns per second gives 15 segments, and these have 16 points counting both ends.
  ASSERT_EQ(path.points().size(), 16u);  // 15 segments
  EXPECT_EQ(path.points().front(), Vector3(0));
  EXPECT_EQ(path.points().back(), Vector3(0));
  EXPECT_EQ(path.OffsetAt(0), Vector3(0));
  EXPECT_EQ(path.OffsetAt(1), Vector3(0));
  EXPECT_LT(math::Distance(path.OffsetAt(1.0f / 15), path.points()[1]), 1e-4f);
  // Halfway through the second segment the offset is the mean of its two ends, so the path runs in
  // straight lines between turns.
  EXPECT_LT(math::Distance(path.OffsetAt(1.5f / 15), (path.points()[1] + path.points()[2]) * 0.5f), 1e-4f);
}

TEST_F(ShakeTest, FadingTurnsShrinkAndSteadyTurnsKeepTheirStrength) {
  for (bool fadeOut : {true, false}) {
    ShakePath path(ShakeSettings{1, Vector3(2), 20, 45, false, fadeOut});
    const auto& points = path.points();
    // Leaves out the first and last points, which are zero by design and have no strength to
    // compare.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
      float length = glm::length(points[i]);
      if (fadeOut) {
        // Strength falls evenly over the 20 segments: turn 5 has length 2 * (1 - 5/20) = 1.5.
        EXPECT_NEAR(length, 2 * (1 - i / 20.0f), 1e-4) << "turn " << i;
      } else {
        EXPECT_NEAR(length, 2, 1e-4) << "turn " << i;
      }
    }
  }
}

TEST_F(ShakeTest, NoRandomnessSwingsBackAndForthOnOneLine) {
  ShakePath path(ShakeSettings{1, Vector3(1), 10, 0, false, false});
  const auto& points = path.points();
  // Begins at 2 because each turn is compared with the one before, and point 0 is a zero vector
  // that cannot be normalized. A dot product of -1 between unit vectors means exactly opposite
  // directions.
  for (size_t i = 2; i + 1 < points.size(); ++i)
    EXPECT_NEAR(glm::dot(glm::normalize(points[i]), glm::normalize(points[i - 1])), -1, 1e-4) << "turn " << i;
}

TEST_F(ShakeTest, WideRandomnessLeavesTheLine) {
  ShakePath path(ShakeSettings{1, Vector3(1), 30, 90, false, false});
  const auto& points = path.points();
  float leastReversal = 0;
  for (size_t i = 2; i + 1 < points.size(); ++i)
    leastReversal =
        std::max(leastReversal, glm::dot(glm::normalize(points[i]), glm::normalize(points[i - 1])));
  EXPECT_GT(leastReversal, -0.95f) << "some turn must deviate from straight back";
  // A direction 90 degrees away from straight back has a dot product of 0 with the turn before, so
  // 0 plus a little rounding is the upper limit.
  EXPECT_LE(leastReversal, 1e-4f) << "no turn deviates more than 90 degrees from straight back";
}

TEST_F(ShakeTest, SnappedTurnsAreWholeUnits) {
  ShakePath path(ShakeSettings{1, Vector3(5), 10, 90, true});
  for (const Vector3& point : path.points())
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(point[axis], std::round(point[axis]));
  // 0.55 lies midway between turns 5 and 6 of 10, so this shows that offsets between turns are
  // rounded too, not just the turns themselves.
  Vector3 between = path.OffsetAt(0.55f);
  for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(between[axis], std::round(between[axis]));
}

TEST_F(ShakeTest, SameSeedSamePath) {
  Random::InitState(7);
  ShakePath first(ShakeSettings{});
  // Building a path draws from the shared random generator and moves it on, so the seed has to be
  // set again before the second path.
  Random::InitState(7);
  ShakePath second(ShakeSettings{});
  EXPECT_EQ(first.points(), second.points());
}

}  // namespace
