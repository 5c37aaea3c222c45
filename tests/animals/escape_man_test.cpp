/*
 * Checks a villager who runs from spot to spot once his worker task is completed. The fixture ties
 * a walker to a task, runs one frame so that he can subscribe, and completes the task by hand; the
 * completion has to come after that frame. From then on the tests read where he stands, the weight
 * of his running layer and navMeshHit, which holds the last destination he picked.
 */
#include "village/escape_man.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animals/animal_scene.h"
#include "platform/loop/time.h"

namespace {

using animaltest::AnimalScene;
using animaltest::FlatDistance;
using engine::Vector3;

class EscapeManTest : public ::testing::Test {
 protected:
  // The task must exist first. The returned villager can still be adjusted, as some tests do with
  // rangeValue and the stopping distance, before CompleteAfterStart runs the first frame.
  EscapeMan& AddEscapeMan(WorkerTask& task, const Vector3& position = Vector3(0)) {
    auto& object = world.AddWalker("EscapeMan", position, {"Idle"}, 1);
    object.tag = "EscapeMan";
    auto& man = object.AddComponent<EscapeMan>();
    man.navMeshAgent.Reset(object.GetComponent<engine::NavMeshAgent>());
    man.animator.Reset(object.GetComponent<engine::Animator>());
    man.workerTask.Reset(&task);
    return man;
  }
  // Completes the task (one step of one) once the villager has started and subscribed.
  void CompleteAfterStart(WorkerTask& task) {
    world.engine.RunFrames(1);
    task.TryTask();
    ASSERT_TRUE(task.TryGetItem());
  }
  // The destinations he picks during `seconds`, in order.
  std::vector<Vector3> Destinations(const EscapeMan& man, double seconds) {
    std::vector<Vector3> picked;
    world.RunUntil(
        [&] {
          // The hit keeps its value until the next pick, so storing only changes gives the picks
          // in order; the same point twice in a row counts once. Positions that are not finite are
          // no destinations and are left out.
          const Vector3 now = man.navMeshHit.position;
          if (std::isfinite(now.x) && (picked.empty() || picked.back() != now)) picked.push_back(now);
          return false;
        },
        seconds);
    return picked;
  }

  // The ground spans -20 to 20 on both axes, which puts coordinates up to 10 well inside and the
  // values 25 and 40 outside.
  AnimalScene world{40};
};

struct ReactionCase {
  const char* name;
  Reaction reaction;
  bool runs;
};
void PrintTo(const ReactionCase& c, std::ostream* os) {
  *os << c.name;
}

class EscapeManReactionTest : public EscapeManTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(EscapeManReactionTest, RunsOnlyOnAnIdleCompletionAndNeverHandsTheTaskBack) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 15), 1, GetParam().reaction);
  EscapeMan& man = AddEscapeMan(task);
  CompleteAfterStart(task);
  // Long enough to outlast the ten seconds after which a handed-back task would open again.
  world.RunUntil([] { return false; }, 25);
  // One comparison checks both outcomes: a runner must have left the origin by more than a unit,
  // and the others must not.
  EXPECT_EQ(FlatDistance(man.gameObject(), Vector3(0)) > 1, GetParam().runs);
  EXPECT_EQ(man.animator->GetLayerWeight(EscapeMan::kRunningLayer), GetParam().runs ? 1.0f : 0.0f);
  // A handed-back task would have shown its open elements again ten seconds later.
  EXPECT_FALSE(task.taskElements->activeSelf());
  EXPECT_TRUE(task.unlockedElements->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Reactions, EscapeManReactionTest,
                         ::testing::Values(ReactionCase{"Idle", Reaction::Idle, true},
                                           ReactionCase{"Cry", Reaction::Cry, false},
                                           ReactionCase{"Angry", Reaction::Angry, false},
                                           ReactionCase{"Happy", Reaction::Happy, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Starting at (3, 0, 2) tells absolute points from offsets. Added to his x of 3, the range values
// would give 11, 12, 13, -5, -6 or -7, none of which fromRange accepts.
TEST_F(EscapeManTest, RunsBetweenAbsolutePointsMadeOfTheRangeValues) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 15), 1);
  EscapeMan& man = AddEscapeMan(task, Vector3(3, 0, 2));
  CompleteAfterStart(task);
  std::vector<Vector3> picked = Destinations(man, 60);
  ASSERT_GE(picked.size(), 4u) << "runs on from one spot to the next";
  auto fromRange = [](float coordinate) {
    for (float value : {8.0f, 9.0f, 10.0f, -8.0f, -9.0f, -10.0f})
      if (std::abs(coordinate - value) < 1e-3f) return true;
    return false;
  };
  for (const Vector3& point : picked)
    EXPECT_TRUE(fromRange(point.x) && fromRange(point.z)) << engine::math::ToString(point);
}

struct SingleValueCase {
  const char* name;
  float value;
  bool found;
  Vector3 expected;  // the mesh point nearest to (value, 0, value); the mesh's edge lies inside the ground
};
void PrintTo(const SingleValueCase& c, std::ostream* os) {
  *os << c.name;
}

class EscapeManSingleValueTest : public EscapeManTest,
                                 public ::testing::WithParamInterface<SingleValueCase> {};

// With one range value both coordinates are the same, so each pick repeats: 5 gives (5, 0, 5). The
// point (25, 0, 25) lies about 8.3 units from the mesh corner near (19.1, 0, 19.1) and is pulled
// back to it, while (40, 0, 40) is almost 30 units away and finds nothing.
TEST_P(EscapeManSingleValueTest, EveryDestinationIsTheMeshPointNearestToThatValueTwice) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 15), 1);
  EscapeMan& man = AddEscapeMan(task);
  man.rangeValue = {GetParam().value};
  CompleteAfterStart(task);
  world.RunUntil([] { return false; }, 20);
  EXPECT_EQ(man.navMeshHit.hit, GetParam().found);
  if (GetParam().found) {
    EXPECT_LT(FlatDistance(man.gameObject(), GetParam().expected), 0.5f);
    EXPECT_LT(engine::math::Distance(man.navMeshHit.position, GetParam().expected), 0.5f);
  } else {
    // A failed search must leave him where he began, even though the task was completed.
    EXPECT_LT(FlatDistance(man.gameObject(), Vector3(0)), 0.01f) << "nothing to run to";
  }
}

INSTANTIATE_TEST_SUITE_P(Values, EscapeManSingleValueTest,
                         ::testing::Values(SingleValueCase{"OnTheMesh", 5, true, {5, 0, 5}},
                                           SingleValueCase{
                                               "BeyondTheEdgeWithinReach", 25, true, {19.1f, 0, 19.1f}},
                                           SingleValueCase{"OutOfReach", 40, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The agent halts 1.5 units before the picked point, and the villager goes on waiting to come
// closer before he picks another. Thirty seconds therefore yield exactly one destination, with him
// standing about 1.5 units from it.
TEST_F(EscapeManTest, AStopShortOfTheDestinationLeavesHimWaitingThereForGood) {
  WorkerTask& task = world.AddWorkerTask("Task", Vector3(0, 0, 15), 1);
  EscapeMan& man = AddEscapeMan(task);
  man.navMeshAgent->stoppingDistance = 1.5f;
  CompleteAfterStart(task);
  std::vector<Vector3> picked = Destinations(man, 30);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_NEAR(FlatDistance(man.gameObject(), picked.front()), 1.5f, 0.2f);
}

}  // namespace
