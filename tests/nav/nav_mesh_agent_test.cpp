// Agents on the crowd: walking to a destination around obstacles, path state, stopping, rebuilds,
// placement, warping, stopping and turning.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav/nav_test_scene.h"
#include "platform/log/log.h"
#include "platform/nav/navigation_system.h"

using namespace engine;
using navtest::Distance2D;
using navtest::NavTestScene;

namespace {

// Open ground 30 x 30 with a wall across the straight line from (-6, 0, 0) to (6, 0, 0).
class WalledField : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.AddGround("Ground", 30, 30);
    scene.AddObstacle("Wall", 0, 0, 2, 10);
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a mesh
    // being there.
    ASSERT_TRUE(scene.Bake());
  }
  // Judges arrival by distance and speed rather than by hasPath, because an agent with a stopping
  // distance keeps its path when it halts. The pending check excludes the time before planning,
  // when the remaining distance is only an estimate.
  bool Settled(const NavMeshAgent& agent) const {
    return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
           math::Magnitude(agent.velocity()) < 0.01f;
  }
  NavTestScene scene;
  const Vector3 start{-6, 0, 0};
  const Vector3 goal{6, 0, 0};
};

struct StopCase {
  float stoppingDistance;
  // Whether the path is still there after the halt: it is cleared at the very end, not when the
  // agent stops short of it.
  bool keepsPath;
};

class StoppingDistanceTest : public WalledField, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppingDistanceTest, WalksAroundTheWallAndStopsWithinItsStoppingDistance) {
  auto& agent = scene.AddAgent("Walker", start);
  agent.stoppingDistance = GetParam().stoppingDistance;
  ASSERT_TRUE(agent.SetDestination(goal));
  float widest = 0;
  float closestToWall = std::numeric_limits<float>::max();
  bool settled = scene.RunUntil(
      [&] {
        Vector3 p = agent.transform().position();
        widest = std::max(widest, std::fabs(p.z));
        // Distance from the agent's centre to the wall's footprint (x in [-1, 1], z in [-5, 5]).
        float dx = std::max(std::fabs(p.x) - 1, 0.0f), dz = std::max(std::fabs(p.z) - 5, 0.0f);
        // Each axis counts only what lies beyond the wall's half size. At (2, 0, 6) that is dx = 1
        // and dz = 1, so about 1.41; over the footprint both are 0.
        closestToWall = std::min(closestToWall, std::hypot(dx, dz));
        return Settled(agent);
      },
      15);
  ASSERT_TRUE(settled);
  float left = Distance2D(agent.transform().position(), goal);
  EXPECT_LE(left, GetParam().stoppingDistance + 0.05f);
  // Together with the upper limit this is a narrow band: a stopping distance of 1.5 has to leave
  // between 1.4 and 1.55. Straight-line distance serves here because even the 4.0 case halts on
  // the last leg, past the wall's corner.
  EXPECT_GE(left, GetParam().stoppingDistance - 0.1f);
  EXPECT_GT(widest, 5.0f) << "went round an end of the wall";
  EXPECT_GT(agent.transform().position().x, 1.0f) << "and past it";
  EXPECT_GE(closestToWall, agent.radius - 0.1f) << "the agent's body stays out of the wall";
  EXPECT_EQ(agent.hasPath(), GetParam().keepsPath);
}

INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistanceTest,
                         ::testing::Values(StopCase{0.0f, false}, StopCase{1.5f, true}, StopCase{4.0f, true}),
                         [](const auto& info) {
                           // Scaled by ten because a test name may not contain a dot: 1.5 gives
                           // "stop_15".
                           return "stop_" +
                                  std::to_string(static_cast<int>(info.param.stoppingDistance * 10));
                         });

TEST_F(WalledField, RemainingDistanceFallsAndHasPathIsSetWhileWalking) {
  auto& agent = scene.AddAgent("Walker", start);
  NavMeshPath expected;
  // Planned before the agent moves, as an independent measure of the way round the wall.
  ASSERT_TRUE(NavMesh::CalculatePath(start, goal, NavMesh::AllAreas, expected));
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(agent.pathPending());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_NEAR(agent.remainingDistance(), 12.0f, 0.01f) << "straight-line estimate until the path exists";

  scene.engine.RunFrames(1);
  EXPECT_FALSE(agent.pathPending());
  ASSERT_TRUE(agent.hasPath());
  EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
  // The frame that plans also takes the first step, so the agent may already be slightly nearer
  // than the plan made from the start.
  EXPECT_NEAR(agent.remainingDistance(), expected.Length(), 0.2f);

  float last = agent.remainingDistance();
  int frames = 0;
  // The cap of 600 frames, 10 seconds, ends the loop if the agent gets stuck; the check after it
  // then fails.
  while (agent.hasPath() && frames++ < 600) {
    scene.engine.RunFrames(1);
    if (!agent.hasPath()) break;
    // The small allowance is for rounding. A detour or a jump back along the path would make the
    // distance grow by more.
    EXPECT_LE(agent.remainingDistance(), last + 1e-3f) << "frame " << frames;
    last = agent.remainingDistance();
  }
  EXPECT_FALSE(agent.hasPath()) << "arriving at the end clears the path";
  EXPECT_EQ(agent.remainingDistance(), 0.0f);
  // 17 / 3.5 is about 4.9 seconds, or 291 frames, so the limit leaves roughly a second for
  // speeding up and braking.
  EXPECT_LT(frames, 360) << "about 17 units at 3.5 per second";
}

TEST_F(WalledField, ReachesFullSpeedAtItsAccelerationAndNoFaster) {
  // z = 8 is clear of the wall, which ends at z = 5, so the way is straight and no corner slows
  // the agent.
  auto& agent = scene.AddAgent("Walker", {-12, 0, 8});
  agent.speed = 6;
  agent.acceleration = 12;
  ASSERT_TRUE(agent.SetDestination({12, 0, 8}));
  scene.engine.RunFrames(1);  // plans and takes the first step
  scene.engine.RunSeconds(0.25);
  // The planning frame counts as well: 12 * 0.267 gives 3.2, little more than half the top speed
  // of 6. An agent that jumped to full speed would fail here.
  EXPECT_NEAR(math::Magnitude(agent.velocity()), 12 * (0.25f + 1 / 60.0f), 0.3f);
  float fastest = 0;
  scene.RunUntil(
      [&] {
        fastest = std::max(fastest, math::Magnitude(agent.velocity()));
        return !agent.hasPath();
      },
      10);
  // The tolerance works both ways: top speed has to be reached, and it may not be exceeded.
  EXPECT_NEAR(fastest, 6.0f, 0.05f);
}

TEST(NavFrameStepTest, LongFramesMoveAgentsAsFarAsShortOnes) {
  // The same second of walking in 60 frames and in 4 frames of a quarter second.
  Vector3 reached[2];
  for (int run = 0; run < 2; ++run) {
    NavTestScene scene;
    scene.AddGround("Ground", 30, 30);
    ASSERT_TRUE(scene.Bake());
    auto& agent = scene.AddAgent("Walker", {-10, 0, 0});
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    // Planning takes place in this frame in both runs, so the second that follows is walking only.
    scene.engine.RunFrames(1);
    if (run == 0)
      scene.engine.RunFrames(60);
    else
      scene.engine.RunFrames(4, 0.25f);
    reached[run] = agent.transform().position();
  }
  // Starting from rest, a second at 3.5 with an acceleration of 8 covers about 2.7 units, to x =
  // -7.3. This keeps two agents that barely moved from passing as equal.
  EXPECT_GT(reached[0].x, -7.5f);
  EXPECT_NEAR(reached[1].x, reached[0].x, 0.15f);
}

TEST_F(WalledField, StoppedAgentWaitsAndGoesOnWhenReleased) {
  auto& agent = scene.AddAgent("Walker", start);
  ASSERT_TRUE(agent.SetDestination(goal));
  scene.engine.RunSeconds(1);
  agent.isStopped = true;
  // Leaves a second for braking; the hold is measured over the next one.
  scene.engine.RunSeconds(1);
  Vector3 held = agent.transform().position();
  scene.engine.RunSeconds(1);
  EXPECT_LT(math::Distance(agent.transform().position(), held), 1e-3f);
  // Stopping keeps the path, which is why releasing the agent is enough and no new destination is
  // set.
  EXPECT_TRUE(agent.hasPath());
  agent.isStopped = false;
  EXPECT_TRUE(scene.RunUntil([&] { return Settled(agent); }, 10));
  EXPECT_LT(Distance2D(agent.transform().position(), goal), 0.1f);
}

TEST_F(WalledField, TurnsTowardItsMotionAtItsAngularSpeed) {
  auto& agent = scene.AddAgent("Walker", {-8, 0, 8});
  // Faces away from the goal, so the agent has half a turn to make.
  agent.transform().SetRotation(math::LookRotation({-1, 0, 0}));
  agent.angularSpeed = 90;
  ASSERT_TRUE(agent.SetDestination({8, 0, 8}));
  Quaternion before = agent.transform().rotation();
  scene.engine.RunFrames(30);
  // Half a second at 90 degrees per second allows 45 degrees, with 0.5 to spare. The lower limit
  // of 30 on the next check makes sure it is turning at a fair share of that rate.
  EXPECT_LE(math::Angle(before, agent.transform().rotation()), 90 * 0.5f + 0.5f);
  EXPECT_GT(math::Angle(before, agent.transform().rotation()), 30.0f);
  // Brings the total to 2.5 seconds, enough for 225 degrees where 180 are needed.
  scene.engine.RunSeconds(2);
  EXPECT_GT(glm::dot(agent.transform().forward(), Vector3(1, 0, 0)), 0.99f);

  auto& fixed = scene.AddAgent("Fixed", {-8, 0, -8});
  fixed.updateRotation = false;
  ASSERT_TRUE(fixed.SetDestination({8, 0, -8}));
  scene.engine.RunSeconds(1);
  // The first component is w, so this is the identity: the rotation has not changed although the
  // agent has walked for a second.
  EXPECT_LT(math::Angle(fixed.transform().rotation(), Quaternion(1, 0, 0, 0)), 1e-3f);
}

TEST_F(WalledField, RefusedDestinationsKeepTheCurrentPath) {
  auto& agent = scene.AddAgent("Walker", start);
  ASSERT_TRUE(agent.SetDestination(goal));
  scene.engine.RunFrames(2);
  const float inf = std::numeric_limits<float>::infinity();
  // One is not finite, one lies beyond the ground's edge at z = 15, and one hangs 40 units above
  // the mesh.
  for (const Vector3& refused : {Vector3(inf, 0, inf), Vector3(0, 0, 80), Vector3(0, 40, 0)}) {
    EXPECT_FALSE(agent.SetDestination(refused)) << math::ToString(refused);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_LT(math::Distance(agent.destination(), goal), 0.1f);
  }
}

TEST_F(WalledField, DestinationAtItsOwnPositionBringsItToAHalt) {
  auto& agent = scene.AddAgent("Walker", {-12, 0, 8});
  ASSERT_TRUE(agent.SetDestination({12, 0, 8}));
  scene.engine.RunSeconds(1.5);
  // Full speed is asserted first because the braking distance checked at the end depends on it.
  ASSERT_NEAR(math::Magnitude(agent.velocity()), agent.speed, 0.01f);
  Vector3 here = agent.transform().position();
  ASSERT_TRUE(agent.SetDestination(here));
  scene.engine.RunSeconds(1);
  EXPECT_FALSE(agent.hasPath());
  EXPECT_LT(math::Magnitude(agent.velocity()), 0.01f);
  // Braking from 3.5 at 8 per second squared takes 0.77 units.
  EXPECT_LT(Distance2D(agent.transform().position(), here), 0.8f);
}

TEST_F(WalledField, WarpMovesOntoTheMeshAndDropsThePath) {
  auto& agent = scene.AddAgent("Walker", start);
  ASSERT_TRUE(agent.SetDestination(goal));
  scene.engine.RunFrames(10);
  EXPECT_FALSE(agent.Warp({5, 0, 50})) << "far from the mesh";
  // A refused warp changes nothing: the path from before is still followed.
  EXPECT_TRUE(agent.hasPath());
  // The target is 0.3 above the ground; the next check shows that the agent is put down on the
  // mesh at y = 0.
  ASSERT_TRUE(agent.Warp({8, 0.3f, -9}));
  EXPECT_LT(math::Distance(agent.transform().position(), Vector3(8, 0, -9)), 0.05f);
  EXPECT_FALSE(agent.hasPath());
  scene.engine.RunFrames(30);
  EXPECT_LT(math::Distance(agent.transform().position(), Vector3(8, 0, -9)), 0.05f) << "it stays put";
}

TEST_F(WalledField, FollowsItsTransformWhenSomethingElseMovesIt) {
  auto& agent = scene.AddAgent("Walker", start);
  ASSERT_TRUE(agent.SetDestination(goal));
  scene.engine.RunSeconds(0.5);
  // Written straight to the transform, without Warp, past the wall and 10 units to the side of the
  // goal.
  agent.transform().SetPosition({6, 0, 10});
  scene.engine.RunFrames(1);
  EXPECT_LT(Distance2D(agent.transform().position(), {6, 0, 10}), 0.1f);
  // The destination outlives the move, so the agent walks on to it from its new place.
  EXPECT_TRUE(scene.RunUntil([&] { return Settled(agent); }, 10));
  EXPECT_LT(Distance2D(agent.transform().position(), goal), 0.1f);
}

TEST_F(WalledField, BaseOffsetRaisesTheTransformAboveTheMesh) {
  // The height equals the offset, so the point on the mesh below the agent is at y = 0.
  auto& agent = scene.AddAgent("Walker", {-8, 1, 8});
  agent.baseOffset = 1;
  ASSERT_TRUE(agent.SetDestination({-4, 0, 8}));
  scene.engine.RunSeconds(1);
  EXPECT_NEAR(agent.transform().position().y, 1.0f, 0.05f);
  // nextPosition is the point on the mesh, without the offset that the transform carries.
  EXPECT_NEAR(agent.nextPosition().y, 0.0f, 0.05f);
}

// ---- rebuilds ----

class OpenField : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.AddGround("Ground", 30, 30);
    gate = &scene.AddObstacle("Gate", 0, 0, 1, 12).gameObject();
    // Hidden before the bake, so the first mesh runs straight through where the gate stands. The
    // gate covers x within 0.5 and z within 6 of the origin once it is shown.
    gate->SetActive(false);
    ASSERT_TRUE(scene.Bake());
  }
  NavTestScene scene;
  GameObject* gate = nullptr;
};

TEST_F(OpenField, RebuildAfterAnObstacleAppearsReroutesTheWalkingAgent) {
  auto& agent = scene.AddAgent("Walker", {-8, 0, 0});
  ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
  scene.engine.RunSeconds(1);
  // The agent has to be still short of the gate when it appears, or there would be nothing to
  // reroute.
  ASSERT_LT(agent.transform().position().x, -3.0f);
  EXPECT_LT(std::fabs(agent.transform().position().z), 0.05f) << "straight line while the field is open";

  gate->SetActive(true);
  Vector3 before = agent.transform().position();
  ASSERT_TRUE(scene.surface->Rebuild());
  EXPECT_TRUE(agent.isOnNavMesh());
  // Read before any frame runs, so it is the rebuild alone that is measured. The frame after it
  // may add one step, at 3.5 / 60 about 0.06.
  EXPECT_LT(math::Distance(agent.transform().position(), before), 1e-3f) << "re-seated where it stood";
  scene.engine.RunFrames(1);
  EXPECT_LT(math::Distance(agent.transform().position(), before), 0.1f);

  float zAtGate = 0;
  Vector3 previous = agent.transform().position();
  bool arrived = scene.RunUntil(
      [&] {
        Vector3 p = agent.transform().position();
        // A change of sign in x between two looks means the agent has just crossed the gate's
        // plane, and z tells where. previous is updated after this test, since otherwise no
        // crossing would be seen.
        if ((previous.x < 0) != (p.x < 0)) zAtGate = p.z;
        EXPECT_FALSE(std::fabs(p.x) < 0.5f && std::fabs(p.z) < 6)
            << "inside the gate at " << math::ToString(p);
        previous = p;
        return !agent.hasPath() && !agent.pathPending();
      },
      15);
  ASSERT_TRUE(arrived);
  EXPECT_GT(std::fabs(zAtGate), 6.0f) << "went round the end of the gate";
  EXPECT_LT(Distance2D(agent.transform().position(), {8, 0, 0}), 0.1f);
}

TEST(NavRebuildTest, GroundThatAppearsBecomesReachable) {
  NavTestScene scene;
  scene.AddGround("Village", 10, 10);
  // The village ends at x = 5, where this field begins, so the two join into one walkable area
  // once both are shown.
  auto& field = scene.AddGround("NewField", 10, 10, {10, 0, 0}).gameObject();
  field.SetActive(false);
  ASSERT_TRUE(scene.Bake());
  NavMeshHit hit;
  // x = 12 is 7 units past the village's edge, well outside the search radius of 1.
  EXPECT_FALSE(NavMesh::SamplePosition({12, 0, 0}, 1, NavMesh::AllAreas, hit));

  field.SetActive(true);
  ASSERT_TRUE(scene.surface->Rebuild());
  ASSERT_TRUE(NavMesh::SamplePosition({12, 0, 0}, 1, NavMesh::AllAreas, hit));
  auto& agent = scene.AddAgent("Walker", {-3, 0, 0});
  ASSERT_TRUE(agent.SetDestination({12, 0, 0}));
  EXPECT_TRUE(scene.RunUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 10));
  EXPECT_LT(Distance2D(agent.transform().position(), {12, 0, 0}), 0.1f);
}

// ---- placement ----

TEST(NavPlacementTest, DestinationSetBeforeTheFirstBakeIsWalkedOnceTheMeshExists) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  auto& agent = scene.AddAgent("Early", {-5, 0, 0});
  EXPECT_FALSE(agent.isOnNavMesh());
  // With no mesh to check against, the destination is accepted and waits, unlike one given to an
  // agent that is off an existing mesh.
  EXPECT_TRUE(agent.SetDestination({5, 0, 3}));
  EXPECT_TRUE(agent.pathPending());
  scene.engine.RunFrames(5);
  EXPECT_TRUE(agent.pathPending()) << "nothing baked yet";
  ASSERT_TRUE(scene.Bake());
  // Read with no frame in between: the bake itself seats the waiting agent.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(scene.RunUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 10));
  EXPECT_LT(Distance2D(agent.transform().position(), {5, 0, 3}), 0.1f);
}

TEST(NavPlacementTest, SurfaceBuiltOnStartServesAgentsStartedInTheSameFrame) {
  NavTestScene scene;
  scene.surface->buildOnStart = true;
  scene.AddGround("Ground", 20, 20);
  auto& agent = scene.AddAgent("Walker", {-5, 0, 0});
  agent.SetDestination({5, 0, 0});
  // A single frame has to bake, seat the agent and plan its path, in that order, although the
  // agent and its destination came before there was a mesh.
  scene.engine.RunFrames(1);
  EXPECT_TRUE(scene.surface->hasBeenBuilt());
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.hasPath());
}

TEST(NavPlacementTest, AgentOffTheMeshIsReportedOnceWithItsPathAndPlacedWhenMovedOnto) {
  NavTestScene scene;
  scene.AddGround("Ground", 10, 10);
  ASSERT_TRUE(scene.Bake());
  auto& village = scene.engine.scene().CreateGameObject("Village");
  auto& bear = scene.engine.scene().CreateGameObject("Bear", &village.transform());
  // Moved before the component is added, so the agent finds itself off the mesh from the start.
  // The log capture also begins before that, to catch a warning given at once.
  bear.transform().SetPosition({40, 0, 40});
  LogCapture log;
  auto& agent = bear.AddComponent<NavMeshAgent>();
  scene.engine.RunFrames(3);
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
  // Three frames and a refused destination add no second warning; the total on the next check
  // covers other wordings too.
  EXPECT_EQ(log.Count("NavMeshAgent Village/Bear: not on the navigation mesh"), 1);
  EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);

  // Moving the transform is enough, and the agent does not have to be disabled and enabled to be
  // seated.
  bear.transform().SetPosition({2, 0, 2});
  scene.engine.RunFrames(1);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_TRUE(agent.SetDestination({-2, 0, -2}));
}

TEST(NavPlacementTest, DisabledAgentLeavesTheCrowdAndIsPlacedAgainWhenEnabled) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  ASSERT_TRUE(scene.Bake());
  auto& agent = scene.AddAgent("Walker", {-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  scene.engine.RunSeconds(0.5);
  agent.gameObject().SetActive(false);
  Vector3 parked = agent.transform().position();
  scene.engine.RunSeconds(0.5);
  // Compared exactly: a disabled agent that was still simulated would go on toward its
  // destination.
  EXPECT_EQ(agent.transform().position(), parked);
  agent.gameObject().SetActive(true);
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath()) << "a re-enabled agent starts without a path";
}

// The crowd grows past its first 32 slots both when a bake seats many waiting agents at once and
// when agents arrive one by one; either way it must simulate each live agent once and no one else.
TEST(NavCrowdMembershipTest, CrowdHoldsExactlyTheLiveAgentsAcrossGrowthRemovalAndReturn) {
  NavTestScene scene;
  scene.AddGround("Ground", 60, 60);
  auto& navigation = scene.engine.System<NavigationSystem>();
  // Destroyed agents leave a null in their slot, so the indices used below keep their meaning.
  std::vector<NavMeshAgent*> agents;
  auto addAgents = [&](int count) {
    for (int i = 0; i < count; ++i) {
      int n = static_cast<int>(agents.size());
      // A grid of 25 to a row, 2 units apart, keeps starting points from coinciding. Agent 30 is
      // in column 5 of row 1, at x = -15, z = -23.
      agents.push_back(&scene.AddAgent("Agent" + std::to_string(n),
                                       {-25.0f + (n % 25) * 2.0f, 0, -25.0f + (n / 25) * 2.0f}));
    }
  };
  // Counts from the agents' side, to be compared with the crowd's own count. A slot left behind or
  // filled twice would set the two apart.
  auto placed = [&] {
    int count = 0;
    for (NavMeshAgent* agent : agents)
      if (agent && agent->isOnNavMesh()) ++count;
    return count;
  };
  addAgents(70);  // waiting for the first mesh
  ASSERT_TRUE(scene.Bake());
  EXPECT_EQ(placed(), 70);
  EXPECT_EQ(navigation.crowdAgentCount(), 70);

  // Indices 0, 3, ... 69 are 24 agents, which leaves 46.
  for (int i = 0; i < 70; i += 3) {
    scene.engine.scene().Destroy(agents[i]->gameObject());
    agents[i] = nullptr;
  }
  // Indices 1, 4, ... 19 are seven agents. None is a multiple of 3, so no null slot is touched.
  for (int i = 1; i < 20; i += 3) agents[i]->gameObject().SetActive(false);
  scene.engine.RunFrames(2);
  EXPECT_EQ(navigation.crowdAgentCount(), placed());

  for (int i = 1; i < 20; i += 3) agents[i]->gameObject().SetActive(true);
  addAgents(90);  // one by one onto a live crowd, past its capacity again
  scene.engine.RunFrames(2);
  // 46 survivors, the seven returned ones among them, and 90 new agents.
  EXPECT_EQ(placed(), 136);
  EXPECT_EQ(navigation.crowdAgentCount(), 136);

  ASSERT_TRUE(scene.Bake());  // a rebuild re-seats everyone
  scene.engine.RunFrames(1);
  EXPECT_EQ(navigation.crowdAgentCount(), 136);
}

}  // namespace

// Following a path measures its length through the corners only near the end (or when asked), so a
// frame's work per agent is the same on a short path and on a long one with many walls.
TEST(PathFollowingTest, WalksAnyPathWithoutMeasuringItUntilNearItsEnd) {
  struct Case {
    const char* name;
    int walls;  // staggered walls across a corridor 12 wide: each adds two corners
  };
  for (const Case& c : {Case{"short", 0}, Case{"long", 14}}) {
    SCOPED_TRACE(c.name);
    NavTestScene scene;
    // 20 units without walls and 160 with 14 of them, so a cost that grew with the path would
    // show.
    const float length = 20.0f + 10.0f * static_cast<float>(c.walls);
    scene.AddGround("Ground", length + 4, 12, {length / 2, 0, 0});
    // Each wall is 8 deep in a corridor 12 wide and set 2 to one side, so it leaves a gap of 4.
    // The side alternates, which forces the agent to weave.
    for (int i = 0; i < c.walls; ++i)
      scene.AddObstacle("Wall" + std::to_string(i), 15.0f + 10.0f * static_cast<float>(i),
                        i % 2 ? 2.0f : -2.0f, 1, 8);
    ASSERT_TRUE(scene.Bake());
    auto& agent = scene.AddAgent("Walker", {0, 0, 0});
    const Vector3 goal{length, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    scene.engine.RunFrames(1);
    ASSERT_TRUE(agent.hasPath());
    auto& navigation = scene.engine.System<NavigationSystem>();
    // Read after planning, so that only measurements made while following the path are counted.
    const long long before = navigation.pathLengthsMeasured();
    scene.engine.RunSeconds(2);
    // Two seconds at 3.5 cover less than 7 units, so even the short path of 20 still has more than
    // 13 to go.
    EXPECT_EQ(navigation.pathLengthsMeasured(), before) << "120 frames far from the end";

    // Asked for, the length is the one through the corners (of the crowd's corridor, which may cut a
    // corner a fresh plan takes), measured once.
    NavMeshPath expected;
    ASSERT_TRUE(NavMesh::CalculatePath(agent.nextPosition(), goal, NavMesh::AllAreas, expected));
    EXPECT_NEAR(agent.remainingDistance(), expected.Length(), 0.05f * expected.Length());
    // With walls, a straight-line estimate would fall short of this. Without them the path is the
    // straight line, and 0.1 is left for rounding.
    EXPECT_GT(agent.remainingDistance(),
              Distance2D(agent.nextPosition(), goal) + (c.walls > 0 ? 1.0f : -0.1f));
    agent.steeringTarget();
    // remainingDistance was asked twice and steeringTarget once since the last frame, yet the
    // count rises by one, so the three share one measurement.
    EXPECT_EQ(navigation.pathLengthsMeasured(), before + 1);

    // Near the end it is measured to brake and arrive there.
    ASSERT_TRUE(scene.RunUntil([&] { return !agent.hasPath(); }, 60));
    EXPECT_GT(navigation.pathLengthsMeasured(), before + 1);
    EXPECT_LT(Distance2D(agent.transform().position(), goal), 0.1f);
  }
}
