// Routines on both clocks, their ownership, and the frame loop's clocks and calls.
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/loop/random.h"
#include "platform/loop/time.h"

using namespace engine;

namespace {

// Adds nothing to Component; it only gives routines and repeating calls an owner.
struct Host : Component {};

// GoogleTest builds a new fixture, and so a new Engine, for each test. The absolute times expected
// below rely on the clock starting at zero with it.
class RoutineTest : public ::testing::Test {
 protected:
  Host& MakeHost(const std::string& name = "Host") {
    return engine.scene().CreateGameObject(name).AddComponent<Host>();
  }
  Engine engine;
};

// Both wait helpers note the unscaled time, so a game wait and a real wait can be compared on one
// clock. `doneAt` is a reference and must outlive the routine.
Routine WaitGame(double seconds, double& doneAt) {
  co_await WaitForSeconds(seconds);
  doneAt = Time::unscaledTime();
}

Routine WaitReal(double seconds, double& doneAt) {
  co_await WaitForSecondsRealtime(seconds);
  doneAt = Time::unscaledTime();
}

TEST_F(RoutineTest, GameWaitFollowsTheTimeScaleAndRealWaitDoesNot) {
  Host& host = MakeHost();
  // A negative time means "not finished yet", as the clock never gives one.
  double gameDone = -1, realDone = -1;
  host.StartRoutine(WaitGame(1.0, gameDone));
  host.StartRoutine(WaitReal(1.0, realDone));
  Time::SetTimeScale(0);
  engine.RunSeconds(2);
  EXPECT_LT(gameDone, 0) << "a game-time wait must not end while time is stopped";
  EXPECT_NEAR(realDone, 1.0, 1.0 / 60 + 1e-6);
  Time::SetTimeScale(0.5f);
  engine.RunSeconds(2.5);
  // The game second began when time resumed at 2 s and took two real seconds at half speed.
  EXPECT_NEAR(gameDone, 4.0, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, StartedRoutineRunsAtOnceUntilItsFirstWait) {
  Host& host = MakeHost();
  std::vector<int> steps;
  // A lambda's captures live in the lambda object, not in the coroutine, so it is kept in a local
  // that outlives the routine. Starting a temporary lambda would leave the routine with dangling
  // captures after its first wait.
  auto routine = [&]() -> Routine {
    steps.push_back(1);
    co_await NextFrame();
    steps.push_back(2);
    // After the first frame `steps` holds two entries, so the condition fails. The test adds the
    // third itself, and the next frame finds the condition true and appends 4.
    co_await Until([&] { return steps.size() >= 3; });
    steps.push_back(4);
  };
  host.StartRoutine(routine());
  EXPECT_EQ(steps, std::vector<int>{1});
  engine.RunFrames(1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2}));
  steps.push_back(3);
  engine.RunFrames(1);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenDone) {
  Host& host = MakeHost();
  std::vector<std::string> steps;
  auto child = [&]() -> Routine {
    steps.push_back("child begins");
    co_await WaitForSeconds(0.5);
    steps.push_back("child ends");
  };
  auto parent = [&]() -> Routine {
    co_await child();
    steps.push_back("parent continues");
    co_await WaitForEndOfFrame();
    steps.push_back("end of frame");
  };
  host.StartRoutine(parent());
  // The run is exactly as long as the child's wait, so no later frame can help: the parent must
  // continue, and reach the end of the frame, within this run.
  engine.RunSeconds(0.5);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"child begins", "child ends", "parent continues", "end of frame"}));
}

// `end` is a plain function pointer, so the lambdas below cannot capture and get the engine and
// the object as arguments.
struct OwnerCase {
  const char* name;
  void (*end)(Engine&, GameObject&);
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one RoutineTest already has.
class RoutineOwnerTest : public RoutineTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(RoutineOwnerTest, RoutineEndsWithItsOwner) {
  Host& host = MakeHost();
  GameObject& object = host.gameObject();
  int ticks = 0;
  auto counting = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  };
  host.StartRoutine(counting());
  engine.RunFrames(3);
  int before = ticks;
  GetParam().end(engine, object);
  engine.RunFrames(3);
  // One more tick is tolerated, so the routine may still run once before the change takes hold.
  EXPECT_LE(ticks, before + 1);
  // Only this case can be undone through `object` itself: a destroyed object must not be used
  // again, and the third case would need its parent.
  if (std::string(GetParam().name) == "deactivated") {
    object.SetActive(true);
    engine.RunFrames(3);
    EXPECT_LE(ticks, before + 1) << "a deactivated owner's routine must not come back";
  }
  // The routine must have left the scheduler altogether; one that merely no longer ticks would
  // still be counted.
  EXPECT_EQ(engine.routines().count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineOwnerTest,
    ::testing::Values(OwnerCase{"deactivated", [](Engine&, GameObject& o) { o.SetActive(false); }},
                      OwnerCase{"destroyed", [](Engine& e, GameObject& o) { e.scene().Destroy(o); }},
                      OwnerCase{"parentDeactivated",
                                [](Engine& e, GameObject& o) {
                                  // The object's own SetActive is not called here, so it becomes
                                  // inactive through its parent alone.
                                  auto& parent = e.scene().CreateGameObject("Parent");
                                  o.transform().SetParent(&parent.transform());
                                  parent.SetActive(false);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, RoutineMayBelongToAnotherComponentThanTheOneWhoseCodeItRuns) {
  Host& house = MakeHost("House");
  Host& villager = MakeHost("Villager");
  bool finished = false;
  auto escape = [&]() -> Routine {
    co_await WaitForSeconds(1);
    finished = true;
  };
  house.StartRoutine(escape());  // the house runs the villager's escape
  // Ownership follows the component StartRoutine was called on, so switching off the villager must
  // not end a routine held by the house.
  villager.gameObject().SetActive(false);
  engine.RunSeconds(1.1);
  EXPECT_TRUE(finished);
}

TEST_F(RoutineTest, StopRoutineFromInsideAndOutside) {
  Host& host = MakeHost();
  int ticks = 0;
  RoutineHandle handle;
  auto counting = [&]() -> Routine {
    while (true) {
      // The first tick runs inside StartRoutine, before `handle` is assigned, so the routine may
      // stop itself only from a later one. Ticks 2 and 3 come with the next two frames; after the
      // third it still reaches its co_await and must not be resumed from there.
      if (++ticks == 3) host.StopRoutine(handle);
      co_await NextFrame();
    }
  };
  handle = host.StartRoutine(counting());
  engine.RunFrames(10);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, FixedStepsRunAtFiftyPerSecondWhateverTheFrameRate) {
  struct Counter : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto& counter = engine.scene().CreateGameObject("C").AddComponent<Counter>();
  // At 30 frames a second some frames need two fixed steps, and at 144 many need none. The
  // tolerance of 1 allows for a step falling just across the end of the run.
  engine.RunSeconds(1, 1.0f / 30);
  EXPECT_NEAR(counter.fixed, 50, 1);
  counter.fixed = 0;
  engine.RunSeconds(1, 1.0f / 144);
  EXPECT_NEAR(counter.fixed, 50, 1);
}

TEST_F(RoutineTest, LongFramesAreClampedToTheMaximumStep) {
  engine.Frame(2.0f);
  // Only the scaled delta is clamped, to a third of a second; the unscaled one keeps the full 2
  // seconds.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST_F(RoutineTest, RepeatingCallsByNameFirstAfterTheDelayThenAtTheRate) {
  Host& host = MakeHost();
  std::vector<double> calls;
  host.InvokeRepeating("TrySaveGame", 1, 1, [&] { calls.push_back(Time::time()); });
  // Calls are due at 1, 2 and 3 seconds. Ending at 3.5, halfway to the next, keeps the count from
  // depending on rounding.
  engine.RunSeconds(3.5);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NEAR(calls[0], 1.0, 1.0 / 60);
  EXPECT_NEAR(calls[2], 3.0, 1.0 / 60);
  EXPECT_TRUE(host.IsInvoking("TrySaveGame"));
  host.CancelInvoke("TrySaveGame");
  engine.RunSeconds(2);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(RoutineTest, PauseAndResumeReachEveryActiveComponent) {
  struct Listener : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  };
  auto& a = engine.scene().CreateGameObject("A").AddComponent<Listener>();
  auto& b = engine.scene().CreateGameObject("B").AddComponent<Listener>();
  b.gameObject().SetActive(false);
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  EXPECT_EQ(a.seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(b.seen.empty());
}

// The integer range leaves out its maximum while the float range may reach it. `sawMax` records
// that 2, the largest integer allowed, does turn up; missing it in 2000 even draws is practically
// impossible.
TEST(RandomTest, SameSeedSameSequenceAndRangeConventions) {
  Random::InitState(7);
  std::vector<float> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random::value());
  Random::InitState(7);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), first[static_cast<size_t>(i)]);
  bool sawMax = false;
  for (int i = 0; i < 2000; ++i) {
    int value = Random::Range(0, 3);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 3) << "integer ranges exclude the maximum";
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    sawMax = sawMax || value == 2;
  }
  EXPECT_TRUE(sawMax);
}

}  // namespace
