// Agents passing each other: they do not overlap, and the more important agent (the lower
// avoidancePriority) keeps its line while the other makes way; far from the focus too. An obstacle
// (the player, moved by his own controller) is made way for by every agent, and the crowd never moves it.
#include <gtest/gtest.h>

#include <cmath>

#include "nav/nav_test_scene.h"
#include "platform/nav/nav_crowd_obstacle.h"
#include "platform/nav/navigation_system.h"

using namespace engine;
using navtest::Distance2D;
using navtest::NavTestScene;

namespace {

// pathPending has to be ruled out as well: right after SetDestination there is no path yet, so
// hasPath alone would report arrival before the first step.
bool Arrived(const NavMeshAgent& agent) {
  return !agent.pathPending() && !agent.hasPath();
}

// Two agents walking at each other along x: how near they came and how far each left its line.
struct HeadOn {
  bool bothArrived = false;
  // closest starts above the 14 units between the two starting points, so the first sample
  // replaces it. Drift is read as |z|, which is only the distance from the line for agents whose
  // start and goal both lie on z = 0.
  float closest = 100, eastDrift = 0, westDrift = 0;
};

// The stop condition handed to RunUntil doubles as the sampler: on each call it folds the current
// positions into the running minimum and maxima, then says whether both have arrived. When the 15
// seconds run out first, bothArrived is false and the extremes describe an unfinished pass, so
// callers assert it before reading them.
HeadOn PassHeadOn(NavTestScene& scene, NavMeshAgent& east, NavMeshAgent& west) {
  HeadOn pass;
  pass.bothArrived = scene.RunUntil(
      [&] {
        Vector3 a = east.transform().position(), b = west.transform().position();
        pass.closest = std::min(pass.closest, Distance2D(a, b));
        pass.eastDrift = std::max(pass.eastDrift, std::fabs(a.z));
        pass.westDrift = std::max(pass.westDrift, std::fabs(b.z));
        return Arrived(east) && Arrived(west);
      },
      15);
  return pass;
}

struct Encounter {
  int eastbound;  // priority of the agent walking from -x to +x
  int westbound;
};

class PassingTest : public ::testing::TestWithParam<Encounter> {};

TEST_P(PassingTest, LowerPriorityNumberKeepsItsLineAndTheyNeverOverlap) {
  NavTestScene scene;
  scene.AddGround("Ground", 30, 30);
  ASSERT_TRUE(scene.Bake());
  auto& east = scene.AddAgent("East", {-7, 0, 0});
  auto& west = scene.AddAgent("West", {7, 0, 0});
  // Set before the first frame runs, so the whole approach is steered with these priorities.
  east.avoidancePriority = GetParam().eastbound;
  west.avoidancePriority = GetParam().westbound;
  ASSERT_TRUE(east.SetDestination({7, 0, 0}));
  ASSERT_TRUE(west.SetDestination({-7, 0, 0}));

  const HeadOn pass = PassHeadOn(scene, east, west);
  ASSERT_TRUE(pass.bothArrived);
  const float closest = pass.closest, eastDrift = pass.eastDrift, westDrift = pass.westDrift;
  // Distance is between centres, so bodies touch at the sum of the radii; 0.05 of overlap is
  // tolerated.
  EXPECT_GE(closest, east.radius + west.radius - 0.05f);
  // Turns east and west into leader and yielder, so one pair of expectations serves both
  // directions. For {50, 10}, 50 < 10 is false, so west leads and westDrift is held to the strict
  // limit. Equal priorities would count west as the leader, so such a pair needs a test of its
  // own.
  bool eastLeads = GetParam().eastbound < GetParam().westbound;
  float leaderDrift = eastLeads ? eastDrift : westDrift;
  float yielderDrift = eastLeads ? westDrift : eastDrift;
  EXPECT_LT(leaderDrift, 0.05f);
  EXPECT_GT(yielderDrift, 0.5f);
}

// The widest gap is tried both ways round, so a bias toward one direction or toward the agent
// added first would show. {40, 41} demands the same clear split from priorities only one apart.
INSTANTIATE_TEST_SUITE_P(Priorities, PassingTest,
                         ::testing::Values(Encounter{0, 99}, Encounter{99, 0}, Encounter{40, 41},
                                           Encounter{50, 10}),
                         [](const auto& info) {
                           return "east" + std::to_string(info.param.eastbound) + "_west" +
                                  std::to_string(info.param.westbound);
                         });

// Neither priority is touched, so both agents keep the same default. With no leader, each of them
// has to leave its line by more than 0.2, and one doing all the yielding fails the test.
TEST(AvoidanceTest, EquallyImportantAgentsBothMakeRoom) {
  NavTestScene scene;
  scene.AddGround("Ground", 30, 30);
  ASSERT_TRUE(scene.Bake());
  auto& east = scene.AddAgent("East", {-7, 0, 0});
  auto& west = scene.AddAgent("West", {7, 0, 0});
  ASSERT_TRUE(east.SetDestination({7, 0, 0}));
  ASSERT_TRUE(west.SetDestination({-7, 0, 0}));
  float closest = 100, eastDrift = 0, westDrift = 0;
  scene.RunUntil(
      [&] {
        Vector3 a = east.transform().position(), b = west.transform().position();
        closest = std::min(closest, Distance2D(a, b));
        eastDrift = std::max(eastDrift, std::fabs(a.z));
        westDrift = std::max(westDrift, std::fabs(b.z));
        return Arrived(east) && Arrived(west);
      },
      15);
  // Arrival is asked again here because the result of RunUntil was not kept; the extremes below
  // mean something only for a finished pass.
  ASSERT_TRUE(Arrived(east) && Arrived(west));
  EXPECT_GE(closest, east.radius + west.radius - 0.05f);
  EXPECT_GT(eastDrift, 0.2f);
  EXPECT_GT(westDrift, 0.2f);
}

// Agents far from the focus sample fewer velocities, yet still make room for each other.
struct DetailCase {
  const char* name;
  bool focused;      // the system has a focus at all
  Vector3 focus;     // where it stands
  bool expectCheap;  // the pair avoids with the cheapest sampling
};

class AvoidanceDetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(AvoidanceDetailTest, AgentsMakeRoomWhateverTheirDistanceFromTheFocus) {
  NavTestScene scene;
  scene.AddGround("Ground", 30, 30);
  ASSERT_TRUE(scene.Bake());
  auto& focus = scene.engine.scene().CreateGameObject("Focus");
  // The agents walk on z = 0 between x = -7 and 7. A focus at z = 3 is about 7.6 from each start,
  // sqrt(49 + 9), while one at z = 40 stays at least 40 away throughout.
  focus.transform().SetPosition(GetParam().focus);
  NavigationSystem& navigation = scene.engine.System<NavigationSystem>();
  if (GetParam().focused) navigation.SetDetailFocus(&focus.transform());
  auto& east = scene.AddAgent("East", {-7, 0, 0});
  auto& west = scene.AddAgent("West", {7, 0, 0});
  ASSERT_TRUE(east.SetDestination({7, 0, 0}));
  ASSERT_TRUE(west.SetDestination({-7, 0, 0}));
  const HeadOn pass = PassHeadOn(scene, east, west);
  ASSERT_TRUE(pass.bothArrived);
  const float closest = pass.closest, eastDrift = pass.eastDrift, westDrift = pass.westDrift;
  EXPECT_GE(closest, east.radius + west.radius - 0.05f);
  EXPECT_GT(eastDrift, 0.2f);
  EXPECT_GT(westDrift, 0.2f);
  // Comparing two booleans checks both directions: the far pair has to use the cheap sampling at
  // least once, and the other cases may not use it even once.
  EXPECT_EQ(navigation.cheapAvoidanceSteps() > 0, GetParam().expectCheap);
  EXPECT_EQ(navigation.shortcutLooksSkipped() > 0, GetParam().expectCheap);
}

// A far agent straightens its corridor less often; round a wall it still keeps out of it and
// arrives when one near the focus does.
TEST(AvoidanceDetailTest, AFarAgentTakesTheSameWayRoundAWall) {
  // Seconds until arrival, index 0 for the run with the focus near and 1 for the far one.
  float arrival[2] = {0, 0};
  for (int far = 0; far < 2; ++far) {
    NavTestScene scene;
    scene.AddGround("Ground", 30, 30);
    // Centred on x = 0, z = 2 and measuring 1 by 12, the wall covers x from -0.5 to 0.5 and z from
    // -4 to 8. From z = 3 the end at 8 is the nearer one, 5 units away against 7.
    scene.AddObstacle("Wall", 0, 2, 1, 12);
    ASSERT_TRUE(scene.Bake());
    auto& focus = scene.engine.scene().CreateGameObject("Focus");
    // The ground ends at z = 15, so a focus at z = 60 is at least 45 from the walker wherever it
    // goes.
    focus.transform().SetPosition(far ? Vector3(0, 0, 60) : Vector3(0, 0, 0));
    NavigationSystem& navigation = scene.engine.System<NavigationSystem>();
    navigation.SetDetailFocus(&focus.transform());
    auto& walker = scene.AddAgent("Walker", {-8, 0, 3});
    ASSERT_TRUE(walker.SetDestination({8, 0, 3}));
    int frames = 0;
    bool insideWall = false;
    ASSERT_TRUE(scene.RunUntil(
        [&] {
          Vector3 p = walker.transform().position();
          // Or-ing keeps a single bad frame on record even if the walker is out again on the next
          // one. Only its centre is tested, not its body.
          insideWall |= std::fabs(p.x) < 0.5f && p.z > -4 && p.z < 8;
          ++frames;
          return Arrived(walker);
        },
        20));
    EXPECT_FALSE(insideWall);
    EXPECT_EQ(navigation.shortcutLooksSkipped() > 0, far == 1);
    // The condition's calls are taken as frames of 1/60 second, so 300 calls are 5 seconds. The
    // tolerance of 0.1 below is thus six frames.
    arrival[far] = frames / 60.0f;
  }
  EXPECT_NEAR(arrival[1], arrival[0], 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Focus, AvoidanceDetailTest,
                         ::testing::Values(DetailCase{"none", false, Vector3(0), false},
                                           DetailCase{"beside", true, {0, 0, 3}, false},
                                           DetailCase{"far", true, {0, 0, 40}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ObstacleCase {
  const char* what;
  int priority;         // of the agent
  float obstacleSpeed;  // toward the agent along its line (0: standing in its way)
};

class ObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ObstacleTest, EveryAgentGoesRoundTheObstacleWhichStaysWhereItsObjectIs) {
  NavTestScene scene;
  scene.AddGround("Ground", 30, 30);
  ASSERT_TRUE(scene.Bake());
  auto& agent = scene.AddAgent("Walker", {-7, 0, 0});
  agent.avoidancePriority = GetParam().priority;
  auto& body = scene.engine.scene().CreateGameObject("Player");
  // A walking obstacle starts at x = 6, just short of the agent's goal and 13 units from its
  // start. A standing one is 0.05 beside the line, so the encounter is not perfectly symmetrical.
  Vector3 at = GetParam().obstacleSpeed > 0 ? Vector3(6, 0, 0) : Vector3(0, 0, 0.05f);
  body.transform().SetPosition(at);
  auto& obstacle = body.AddComponent<NavCrowdObstacle>();
  ASSERT_TRUE(agent.SetDestination({7, 0, 0}));

  float closest = 100;
  bool stayed = true;
  bool arrived = scene.RunUntil(
      [&] {
        // Both checks come before the obstacle is moved, because at still holds the place the test
        // last gave it. Comparing after the step would report the test's own move as a push by the
        // crowd and measure the agent against a place the obstacle had not reached.
        stayed = stayed && Distance2D(body.transform().position(), at) < 1e-4f;
        closest = std::min(closest, Distance2D(agent.transform().position(), at));
        // At speed 3 this is 0.05 a frame, so the obstacle covers the 12 units down to x = -6 in
        // about 4 seconds and then stands. With speed 0 it stays put.
        if (at.x > -6) at.x -= GetParam().obstacleSpeed / 60;
        body.transform().SetPosition(at);
        return Arrived(agent);
      },
      15);
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(obstacle.isOnCrowd());
  EXPECT_TRUE(stayed);
  EXPECT_GE(closest, agent.radius + obstacle.radius - 0.05f);
  EXPECT_EQ(scene.engine.System<NavigationSystem>().crowdAgentCount(), 1);  // the obstacle is no agent
}

// Priority 0 is the strongest claim an agent has here, and it still has to give way. The walking
// case adds an obstacle that closes in while the agent approaches it.
INSTANTIATE_TEST_SUITE_P(Encounters, ObstacleTest,
                         ::testing::Values(ObstacleCase{"standing_most_important", 0, 0},
                                           ObstacleCase{"standing_least_important", 99, 0},
                                           ObstacleCase{"walking_at_it_most_important", 0, 3}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(ObstacleTest, OffTheMeshItIsNotOnTheCrowdAndComesBackWithIt) {
  NavTestScene scene;
  scene.AddGround("Ground", 10, 10);
  ASSERT_TRUE(scene.Bake());
  auto& body = scene.engine.scene().CreateGameObject("Player");
  // The ground reaches 5 units from the origin, so x = 20 is far beyond its edge.
  body.transform().SetPosition({20, 0, 0});
  auto& obstacle = body.AddComponent<NavCrowdObstacle>();
  scene.engine.RunFrames(2);
  EXPECT_FALSE(obstacle.isOnCrowd());
  body.transform().SetPosition({1, 0, 1});
  scene.engine.RunFrames(2);
  EXPECT_TRUE(obstacle.isOnCrowd());
  body.transform().SetPosition({20, 0, 0});  // a jump off the mesh
  scene.engine.RunFrames(2);
  EXPECT_FALSE(obstacle.isOnCrowd());
}

}  // namespace
