// The per-step rules: who steers around whom, and the speed an agent is allowed near its stop.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/nav/agent_steering.h"

using namespace engine;

namespace {

struct CourseCase {
  const char* what;
  int priority;
  std::vector<int> neighbours;
  bool keepsCourse;
};

class KeepsCourseTest : public ::testing::TestWithParam<CourseCase> {};

TEST_P(KeepsCourseTest, OnlyLessImportantNeighboursAreIgnored) {
  EXPECT_EQ(steering::KeepsCourse(GetParam().priority, GetParam().neighbours), GetParam().keepsCourse);
}

INSTANTIATE_TEST_SUITE_P(Neighbours, KeepsCourseTest,
                         ::testing::Values(CourseCase{"alone", 50, {}, true},
                                           CourseCase{"only_less_important", 50, {51, 99}, true},
                                           CourseCase{"an_equal", 50, {50}, false},
                                           CourseCase{
                                               "one_more_important_among_others", 50, {99, 10, 70}, false},
                                           CourseCase{"most_important_meets_an_equal", 0, {0}, false},
                                           CourseCase{"least_important", 99, {98}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// What the crowd makes of a limit: it scales its desired speed by the distance to the path end over
// two radii when the end is in sight.
float CrowdSpeed(const steering::Approach& a, float limit) {
  float scale = a.endAmongCorners ? std::min(a.endDistance2D / (2 * a.radius), 1.0f) : 1.0f;
  return limit * scale;
}

// Sweeps remaining distances for several agents and checks that the resulting speed never exceeds the
// agent's speed, always leaves room to brake before the stopping point, is zero there, grows with
// the distance, and is the full speed far away.
TEST(SpeedLimitTest, BrakesInTimeForTheStoppingPointAndRunsFullSpeedFarAway) {
  struct Agent {
    float speed, acceleration, stoppingDistance, radius;
  };
  for (const Agent& agent : {Agent{3.5f, 8, 0, 0.5f}, Agent{6, 20, 1.5f, 0.4f}, Agent{1, 2, 0.3f, 1.0f}})
    for (bool avoiding : {false, true}) {
      float previous = 0;
      for (float remaining = 0; remaining < 12; remaining += 0.01f) {
        steering::Approach a{agent.speed, agent.acceleration, agent.stoppingDistance, agent.radius,
                             remaining,   remaining,          remaining < 6,          avoiding};
        float speed = CrowdSpeed(a, steering::SpeedLimit(a));
        SCOPED_TRACE(::testing::Message() << "speed " << agent.speed << " stop " << agent.stoppingDistance
                                          << " avoiding " << avoiding << " remaining " << remaining);
        EXPECT_LE(speed, agent.speed + 1e-4f);
        float brakingRoom = std::max(remaining - agent.stoppingDistance, 0.0f) + steering::kArrivalTolerance;
        EXPECT_LE(speed * speed, 2 * agent.acceleration * brakingRoom + 1e-3f);
        if (steering::AtStoppingPoint(remaining, agent.stoppingDistance)) {
          EXPECT_EQ(speed, 0.0f);
        }
        EXPECT_GE(speed, previous - 1e-4f);
        previous = speed;
      }
      steering::Approach far{
          agent.speed, agent.acceleration, agent.stoppingDistance, agent.radius, 50, 50, false, avoiding};
      EXPECT_FLOAT_EQ(steering::SpeedLimit(far), agent.speed);
    }
}

// Without neighbours to avoid, the limit cancels the crowd's own slow-down near the end, so the
// agent arrives crisply instead of creeping; while avoiding it is never raised above the speed.
TEST(SpeedLimitTest, CancelsTheCrowdSlowDownOnlyWhenNotAvoiding) {
  steering::Approach near{3.5f, 8, 0, 0.5f, 0.3f, 0.3f, true, false};
  float wanted = std::sqrt(2 * 8 * (0.3f - (steering::kArrivalTolerance - steering::kStopMargin)));
  EXPECT_NEAR(CrowdSpeed(near, steering::SpeedLimit(near)), wanted, 1e-3f);
  near.avoiding = true;
  EXPECT_LE(steering::SpeedLimit(near), 3.5f);
  EXPECT_LT(CrowdSpeed(near, steering::SpeedLimit(near)), wanted);
}

TEST(SteeringTurnTest, TurnsAboutTheUpAxisByAtMostTheStep) {
  Quaternion facingNorth = math::LookRotation({0, 0, 1});
  Quaternion turned = steering::TurnToward(facingNorth, {1, 5, 0}, 30);
  EXPECT_NEAR(math::Angle(facingNorth, turned), 30, 0.01f);
  EXPECT_NEAR((turned * math::Forward()).y, 0, 1e-5f) << "stays level whatever the direction's height";
  EXPECT_NEAR(math::Angle(steering::TurnToward(facingNorth, {1, 0, 0}, 180), math::LookRotation({1, 0, 0})),
              0, 0.01f);
  EXPECT_EQ(steering::TurnToward(facingNorth, {0, 1, 0}, 90), facingNorth) << "no horizontal direction";
}

}  // namespace
