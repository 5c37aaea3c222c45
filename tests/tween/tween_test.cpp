// Tweens on the frame loop: values over time, clocks, delays, loops, callbacks, killing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
// Tolerance for values read in mid-flight, where float steps add rounding. Most end values are
// compared with EXPECT_EQ instead, because a finished tween has to land on its end exactly.
constexpr float kNear = 1e-4f;

class TweenTest : public ::testing::Test {
 protected:
  // Returns a reference to a transform that the engine's scene owns, so it holds only while the
  // object lives. The position is set before any tween is made, which makes it the start value of
  // the tweens that follow.
  Transform& MakeObject(const std::string& name = "Object", Vector3 position = Vector3(0)) {
    Transform& transform = engine.scene().CreateGameObject(name).transform();
    transform.SetPosition(position);
    return transform;
  }
  // gtest builds a new fixture for each test, so objects made in one test are not in the scene of
  // the next.
  Engine engine;
};

TEST_F(TweenTest, MoveFollowsItsEaseAndArrivesExactlyAtTheEnd) {
  Transform& eased = MakeObject("Eased");
  Transform& linear = MakeObject("Linear");
  // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, and 0.75 of 4 is 3. The linear twin is at 2
  // then, so the pair shows that SetEase replaces the default.
  Tweens::Move(eased, {4, 0, 0}, 1);
  Tweens::Move(linear, {4, 0, 0}, 1).SetEase(Ease::Linear);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(eased.position().x, 3.0f, kNear) << "the default ease is OutQuad: 3/4 of the way at half time";
  EXPECT_NEAR(linear.position().x, 2.0f, kNear);
  engine.RunSeconds(0.5);
  EXPECT_EQ(eased.position(), Vector3(4, 0, 0));
  EXPECT_EQ(linear.position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, TransformPropertiesReachTheirEnds) {
  Transform& parent = MakeObject("Parent", {10, 0, 0});
  // The parent stands at x = 10, so a local end of (0, 1, 0) must read (10, 1, 0) in world space.
  // With the parent at the origin the two spaces could not be told apart.
  Transform& child = engine.scene().CreateGameObject("Child", &parent).transform();
  Transform& axis = MakeObject("Axis", {1, 2, 3});
  Tweens::LocalMove(child, {0, 1, 0}, 0.5f);
  Tweens::Scale(child, 2.0f, 0.5f);
  Tweens::LocalRotate(child, Vector3(0, 90, 0), 0.5f);
  Tweens::MoveX(axis, 7, 0.5f);
  engine.RunSeconds(0.5);
  EXPECT_EQ(child.localPosition(), Vector3(0, 1, 0));
  EXPECT_EQ(child.position(), Vector3(10, 1, 0));
  EXPECT_EQ(child.localScale(), Vector3(2));
  EXPECT_NEAR(math::Angle(child.localRotation(), math::Euler(0, 90, 0)), 0, 0.01);
  EXPECT_EQ(axis.position(), Vector3(7, 2, 3)) << "only x moves";
}

TEST_F(TweenTest, RotateTurnsTheShortestWay) {
  Transform& object = MakeObject();
  object.SetEulerAngles({0, 10, 0});
  // From 10 to 350 the short way is -20 degrees, so a linear turn faces 0 at half time. Blending
  // the plain numbers would give (10 + 350) / 2 = 180 there.
  Tweens::Rotate(object, Vector3(0, 350, 0), 1).SetEase(Ease::Linear);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(math::Angle(object.rotation(), math::Euler(0, 0, 0)), 0, 0.05)
      << "20 degrees back through 0, not 340 degrees forward through 180";
  engine.RunSeconds(0.5);
  EXPECT_NEAR(math::Angle(object.rotation(), math::Euler(0, 350, 0)), 0, 0.05);
}

TEST_F(TweenTest, GameClockFollowsTheTimeScaleAndRealClockIgnoresIt) {
  Transform& game = MakeObject("Game");
  Transform& real = MakeObject("Real");
  Tweens::MoveX(game, 1, 1).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on the real clock, while the one above stays on the default
  // game clock. Otherwise the two are alike, so only the clock can explain different positions.
  Tweens::MoveX(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  Time::SetTimeScale(0.5f);
  engine.RunSeconds(1);
  EXPECT_NEAR(game.position().x, 0.5f, kNear) << "half speed: half way after one real second";
  EXPECT_EQ(real.position().x, 1.0f);
  engine.RunSeconds(1);
  EXPECT_EQ(game.position().x, 1.0f) << "twice as long at time scale 0.5";
}

TEST_F(TweenTest, RealClockDelayedCallFiresWhileTimeIsStoppedAndGameTweensFreeze) {
  Transform& object = MakeObject();
  Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear);
  // A quarter of the move runs at normal speed first. The later check for 0.25 then proves that
  // the tween was frozen in the middle, not that it had yet to begin.
  engine.RunSeconds(0.25);
  Time::SetTimeScale(0);
  int realCalls = 0, gameCalls = 0;
  // Without a clock argument the call counts real time, so it still comes due at time scale 0. The
  // call below asks for the game clock and must stay silent.
  Tweens::DelayedCall(2, [&] { ++realCalls; });
  Tweens::DelayedCall(
      2, [&] { ++gameCalls; }, TweenClock::Game);
  // The two runs close in on the due time of 2 s from both sides: no call at 1.9 s, exactly one at
  // 2.0 s.
  engine.RunSeconds(1.9);
  EXPECT_EQ(realCalls, 0);
  engine.RunSeconds(0.1);
  EXPECT_EQ(realCalls, 1);
  EXPECT_EQ(gameCalls, 0);
  EXPECT_NEAR(object.position().x, 0.25f, kNear) << "a game-clock tween must not move at time scale 0";
}

// The routine and the delayed call both start in Start and wait one real second: they end together.
struct WaitsBothWays : Component {
  // -1 means not done yet, since clock readings are not negative.
  double routineDoneAt = -1, callDoneAt = -1;
  void Start() override {
    Tweens::DelayedCall(1, [this] { callDoneAt = Time::unscaledTime(); });
    StartRoutine(Wait());
  }
  Routine Wait() {
    co_await WaitForSecondsRealtime(1);
    routineDoneAt = Time::unscaledTime();
  }
};

TEST_F(TweenTest, TweenCreatedDuringAFrameCountsTimeFromThenLikeARoutine) {
  auto& host = engine.scene().CreateGameObject("Host").AddComponent<WaitsBothWays>();
  engine.RunSeconds(2);
  // If neither wait had ended, both fields would still be -1 and the comparison below would pass
  // for nothing.
  ASSERT_GT(host.callDoneAt, 0);
  EXPECT_DOUBLE_EQ(host.callDoneAt, host.routineDoneAt);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
  Transform& object = MakeObject();
  double startedAt = -1;
  // The end value 10 is fixed here, but the start value is read after the 0.5 s delay. By then the
  // object stands at 6, so half way is 6 + 4 * 0.5 = 8; a start read at creation would give 5.
  Tweens::MoveX(object, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
    startedAt = Time::time();
  });
  engine.RunSeconds(0.25);
  EXPECT_EQ(object.position().x, 0.0f);
  object.SetPosition({6, 0, 0});  // moved by someone else during the delay
  engine.RunSeconds(0.25);
  EXPECT_NEAR(startedAt, 0.5, 1e-4);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(object.position().x, 8.0f, 1e-3) << "half way from where it was when the delay ended";
}

// What a move from 0 to 1 with one-second loops should show. At 1.25 s the second loop is a
// quarter done: Restart is at 0.25, Yoyo on its way back at 1 - 0.25 = 0.75, Incremental at 1 +
// 0.25 = 1.25. After three loops Yoyo has gone forward, back and forward, so it ends at 1, while
// Incremental has added up to 3.
struct LoopCase {
  LoopType type;
  float atQuarterPastOne;  // x at 1.25 s
  float atEnd;             // x after the three loops
};

// gtest finds this overload by argument-dependent lookup and uses it to print the parameter, so it
// has to stay in the namespace of the struct.
void PrintTo(const LoopCase& loop, std::ostream* out) {
  *out << "loop type " << static_cast<int>(loop.type);
}

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ThreeLoopsOfOneSecond) {
  const LoopCase& loop = GetParam();
  Transform& object = MakeObject();
  int steps = 0, completions = 0;
  Tweens::MoveX(object, 1, 1)
      .SetEase(Ease::Linear)
      .SetLoops(3, loop.type)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++completions; });
  engine.RunSeconds(1.25);
  EXPECT_NEAR(object.position().x, loop.atQuarterPastOne, kNear);
  EXPECT_EQ(steps, 1);
  // Now at 3.25 s, past the end at 3 s. The last loop counts as a step as well as the completion,
  // hence three steps but one completion.
  engine.RunSeconds(2);
  EXPECT_NEAR(object.position().x, loop.atEnd, kNear);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completions, 1);
}

INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 0.25f, 1},
                                           LoopCase{LoopType::Yoyo, 0.75f, 1},
                                           LoopCase{LoopType::Incremental, 1.25f, 3}));

TEST_F(TweenTest, EndlessRestartLoopsBeginAgainAtTheStartValue) {
  Transform& car = MakeObject("Car", {2, 0, 0});
  Transform& goal = MakeObject("Goal", {6, 0, 0});
  Tween drive = Tweens::Move(car, goal.position(), 2).SetEase(Ease::Linear).SetLoops(-1);
  goal.SetPosition({100, 0, 0});  // the end was taken when the tween was made
  // Each pass covers 2 s, exactly one loop. The check comes a quarter into it, where x is 2 + 4 *
  // 0.25 = 3. Four passes therefore leave four completed loops.
  for (int loop = 0; loop < 4; ++loop) {
    engine.RunSeconds(0.5);
    EXPECT_NEAR(car.position().x, 3.0f, 1e-3) << "loop " << loop;
    engine.RunSeconds(1.5);
  }
  EXPECT_TRUE(drive.IsPlaying());
  EXPECT_EQ(drive.CompletedLoops(), 4);
}

TEST_F(TweenTest, CallbacksRunInOrderAndACompletedTweenIsKilled) {
  Transform& object = MakeObject();
  std::vector<std::string> events;
  int updates = 0;
  // The 0.1 s delay and the 0.5 s move end at 0.6 s, well inside the 1.05 s run below. Auto-kill
  // is left on, so the kill callback has to follow the complete callback without a call to Kill.
  Tween tween = Tweens::MoveX(object, 1, 0.5f)
                    .SetDelay(0.1f)
                    .OnStart([&] { events.push_back("start"); })
                    .OnUpdate([&] { ++updates; })
                    .OnComplete([&] { events.push_back("complete"); })
                    .OnKill([&] { events.push_back("kill"); });
  engine.RunSeconds(0.05);
  EXPECT_TRUE(events.empty()) << "nothing happens during the delay";
  EXPECT_TRUE(tween.IsPlaying());
  engine.RunSeconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{"start", "complete", "kill"}));
  // Frames 6 to 36: the first shows the start as the delay ends, the last the end at 0.6 s.
  EXPECT_EQ(updates, 31);
  // The handle can still be asked after its tween has ended; it then reports inactive.
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(Tweens::manager().activeCount(), 0);
}

TEST_F(TweenTest, WithoutAutoKillACompletedTweenCanRestart) {
  Transform& object = MakeObject();
  // With auto-kill off, a finished tween stays active and complete but no longer playing. It
  // remains until Kill is called, as at the end of this test.
  Tween tween = Tweens::MoveX(object, 1, 0.5f).SetAutoKill(false);
  engine.RunSeconds(0.5);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  EXPECT_FALSE(tween.IsPlaying());
  // No frame runs between this call and the next check, so Restart itself must write the start
  // value.
  tween.Restart();
  EXPECT_EQ(object.position().x, 0.0f) << "restart shows the start value at once";
  engine.RunSeconds(0.5);
  EXPECT_EQ(object.position().x, 1.0f);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
}

// The argument for Kill and what must follow from it when a linear move from 0 to 1 is killed at
// half time: a plain kill leaves x at 0.5 without a completion, a completing kill jumps to 1 and
// reports one.
struct KillCase {
  bool complete;
  float x;
  int completions;
};

void PrintTo(const KillCase& kill, std::ostream* out) {
  *out << (kill.complete ? "kill completing" : "kill");
}

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillTest, KillStopsWhereItIsOrJumpsToTheEnd) {
  Transform& object = MakeObject();
  int completions = 0, kills = 0;
  Tween tween =
      Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; }).OnKill([&] {
        ++kills;
      });
  engine.RunSeconds(0.5);
  tween.Kill(GetParam().complete);
  // Running past the planned end shows that the kill holds: a tween still alive would reach 1 and
  // raise the completion count.
  engine.RunSeconds(1);
  EXPECT_NEAR(object.position().x, GetParam().x, kNear);
  EXPECT_EQ(completions, GetParam().completions);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(tween.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Modes, TweenKillTest,
                         ::testing::Values(KillCase{false, 0.5f, 0}, KillCase{true, 1.0f, 1}));

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
  Transform& a = MakeObject("A");
  Transform& b = MakeObject("B");
  Tween moveA = Tweens::MoveX(a, 1, 1);
  Tween scaleA = Tweens::Scale(a, 2.0f, 1);
  Tween moveB = Tweens::MoveX(b, 1, 1);
  EXPECT_TRUE(Tweens::IsTweening(a));
  // The result is the number of tweens ended, here the move and the scale of the same target. No
  // frame has run yet, so x can be compared with exactly 0 below.
  EXPECT_EQ(Tweens::Kill(a), 2);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(moveB.IsActive());
  engine.RunSeconds(1);
  EXPECT_EQ(a.position().x, 0.0f);
  EXPECT_EQ(b.position().x, 1.0f);
}

// A plain value holder, written by a tween through its getter and setter instead of through its
// transform.
struct Slider : Component {
  float value = 0;
};

TEST_F(TweenTest, DestroyedTargetStopsItsTweensSilently) {
  Transform& object = MakeObject();
  Slider& slider = MakeObject("Slider").gameObject().AddComponent<Slider>();
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  Tween move = Tweens::MoveX(object, 1, 1).OnComplete(count).OnKill(count);
  // An endless tween has no end of its own, so only the loss of its target can stop it.
  Tween shake = Tweens::ShakePosition(object, 1, 1, 10).SetLoops(-1);
  Slider* raw = &slider;
  // The lambdas keep a raw pointer that tells the tween nothing about the slider's lifetime.
  // SetTarget supplies that link; without it the setter would write to the slider after it is
  // destroyed.
  Tween value =
      Tweens::To<float>([raw] { return raw->value; }, [raw](const float& v) { raw->value = v; }, 1, 1)
          .SetTarget(slider)
          .OnUpdate(count);
  engine.RunSeconds(0.5);
  // Updates from the first half second are dropped, so the final count covers only what happens
  // after the Destroy calls. The one call allowed there is an update, which leaves no room for
  // complete or kill callbacks.
  callbacks = 0;
  engine.scene().Destroy(object.gameObject());
  engine.scene().Destroy(slider.gameObject());
  engine.RunSeconds(1);  // would write into freed objects if the tweens kept running
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(shake.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_EQ(callbacks, 1) << "only the update of the frame in which the objects were still alive";
  EXPECT_EQ(Tweens::manager().activeCount(), 0);
}

TEST_F(TweenTest, ValueTweensReadTheirGetterAtTheStart) {
  float gauge = 0.2f;
  std::vector<float> shown;
  // The setter writes the same variable that the getter reads, so the start must be read once and
  // kept. Half way is then 0.2 + 0.8 * 0.5 = 0.6; reading it anew each frame would distort the
  // curve.
  Tweens::To<float>([&] { return gauge; }, [&](const float& v) { gauge = v; }, 1, 1.5f).SetEase(Ease::Linear);
  Tweens::Float(10, 20, 1.5f, [&](float v) { shown.push_back(v); }).SetEase(Ease::Linear);
  engine.RunSeconds(0.75);
  EXPECT_NEAR(gauge, 0.6f, kNear);
  ASSERT_FALSE(shown.empty());
  EXPECT_NEAR(shown.back(), 15.0f, 1e-3);
  engine.RunSeconds(0.75);
  EXPECT_EQ(gauge, 1.0f);
  EXPECT_EQ(shown.back(), 20.0f);
}

TEST_F(TweenTest, ColorTweenBlendsEveryChannel) {
  // Red and alpha fall, green rises and blue starts at its end value. At a quarter of the time
  // this gives 0.75, 0.75, 0.25 and an unchanged 0.5, so swapped or skipped channels show up.
  Color tint{1, 0, 0.5f, 1};
  Tweens::To([&] { return tint; }, [&](const Color& c) { tint = c; }, Color{0, 1, 0.5f, 0}, 1)
      .SetEase(Ease::Linear);
  engine.RunSeconds(0.25);
  EXPECT_NEAR(tint.r, 0.75f, kNear);
  EXPECT_NEAR(tint.g, 0.25f, kNear);
  EXPECT_NEAR(tint.b, 0.5f, kNear);
  EXPECT_NEAR(tint.a, 0.75f, kNear);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  Transform& object = MakeObject("Object", {5, 1, 0});
  // SetRelative makes (2, 0, 0) an offset: (5, 1, 0) becomes (7, 1, 0). Taken as a position, it
  // would also have pulled y down to 0.
  Tweens::Move(object, {2, 0, 0}, 0.5f).SetRelative();
  engine.RunSeconds(0.5);
  EXPECT_EQ(object.position(), Vector3(7, 1, 0));
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
  Transform& object = MakeObject();
  Tween tween = Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear);
  engine.RunSeconds(0.25);
  tween.Pause();
  EXPECT_FALSE(tween.IsPlaying());
  // The paused second must not count. If it did, the tween would be at its end after Play, not at
  // 0.25 + 0.5 = 0.75.
  engine.RunSeconds(1);
  EXPECT_NEAR(object.position().x, 0.25f, kNear);
  tween.Play();
  engine.RunSeconds(0.5);
  EXPECT_NEAR(object.position().x, 0.75f, kNear);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTweensRun) {
  Transform& object = MakeObject();
  Transform& other = MakeObject("Other");
  Tween victim;
  // The lambda captures the variable, not its present value, so it sees the handle assigned on the
  // next line. It runs on each update, so Kill is also called on a victim that has already ended.
  Tween killer = Tweens::MoveY(object, 1, 0.5f).OnUpdate([&] { victim.Kill(); });
  victim = Tweens::MoveX(other, 1, 1);  // runs after the killer in each frame
  bool chainedDone = false;
  Tweens::MoveX(object, 1, 0.5f).OnComplete([&] {
    killer.Kill();
    // Started from a completion at 0.5 s, this move must end within the 1 s run, so its time has
    // to count from the callback on.
    Tweens::MoveZ(object, 3, 0.5f).OnComplete([&] { chainedDone = true; });
  });
  engine.RunSeconds(1);
  EXPECT_TRUE(chainedDone);
  EXPECT_EQ(object.position().z, 3.0f);
  EXPECT_EQ(other.position().x, 0.0f) << "killed during its first frame, before it moved";
  EXPECT_EQ(Tweens::manager().activeCount(), 0);
}

TEST_F(TweenTest, TweenKillingItselfInItsUpdateStops) {
  Transform& object = MakeObject();
  // Declared before the tween is built so that the callback can refer to it. The assignment is
  // done before the first frame runs the callback.
  Tween self;
  int updates = 0;
  self = Tweens::MoveX(object, 1, 1).OnUpdate([&] {
    if (++updates == 3) self.Kill();
  });
  engine.RunSeconds(1);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(self.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOtherTweensGoOn) {
  LogCapture log;
  Transform& object = MakeObject();
  // The exception must stay inside the tween update: RunSeconds has to return normally, and the
  // move beside it must still reach its end.
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("broken handler"); });
  Tweens::MoveX(object, 1, 0.5f);
  engine.RunSeconds(0.5);
  EXPECT_TRUE(log.Contains("broken handler"));
  EXPECT_EQ(object.position().x, 1.0f);
}

TEST_F(TweenTest, ManyLoopsInOneLongFrameStillEndAtTheEnd) {
  Transform& object = MakeObject();
  int steps = 0;
  Tweens::MoveX(object, 1, 0.01f).SetLoops(50, LoopType::Incremental).OnStepComplete([&] { ++steps; });
  // The limit is raised to 1 s so that the long frame below is not cut short. All 50 loops need 50
  // * 0.01 = 0.5 s, and each adds 1 to x, giving 50. The number of step callbacks within one frame
  // is left open, apart from a minimum of two.
  Time::SetMaximumDeltaTime(1);
  engine.Frame(1);
  EXPECT_NEAR(object.position().x, 50.0f, 1e-3);
  EXPECT_GE(steps, 2);
}

}  // namespace
