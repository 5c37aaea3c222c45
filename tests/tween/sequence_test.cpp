// Sequences: where children are placed, when callbacks fire, loops, killing and building rules.
#include <gtest/gtest.h>

#include <array>
#include <functional>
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

// Events fire in the first frame that reaches their time, so they may come up to one 60 Hz frame
// late. The tiny extra covers rounding.
constexpr double kOneFrame = 1.0 / 60 + 1e-6;

class SequenceTest : public ::testing::Test {
 protected:
  Transform& MakeObject(const std::string& name = "Object") {
    return engine.scene().CreateGameObject(name).transform();
  }
  Engine engine;
};

// Three children whose start times are recorded by name.
struct Children {
  // -1 marks a child that has not started, since 0 is a valid start time.
  std::array<double, 3> startedAt{-1, -1, -1};
  Tween Make(int index, float duration) {
    // The tween has no setter because only its timing matters. The callback keeps a pointer to
    // this object, so the Children must outlive the tweens made from it.
    return Tweens::Float(0, 1, duration, nullptr).OnStart([this, index] { startedAt[index] = Time::time(); });
  }
};

struct PlacementCase {
  const char* name;
  std::function<void(Sequence&, Children&)> build;
  // Ordered by child index, not by place on the timeline: in the Prepend case child 1 comes first
  // and has start 0.
  std::array<double, 3> starts;
  double duration;
};

void PrintTo(const PlacementCase& placement, std::ostream* out) {
  *out << placement.name;
}

class SequencePlacementTest : public SequenceTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(SequencePlacementTest, ChildrenStartWhereTheyWerePlaced) {
  const PlacementCase& placement = GetParam();
  Children children;
  Sequence sequence = Tweens::Sequence();
  placement.build(sequence, children);
  // The length is known as soon as the sequence is built, before a frame has run.
  EXPECT_NEAR(sequence.Duration(), placement.duration, 1e-5);
  // Runs slightly past the end, so the last child and the finish of the sequence fall inside the
  // run.
  engine.RunSeconds(placement.duration + 0.1);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(children.startedAt[i], placement.starts[i], kOneFrame) << "child " << i;
  EXPECT_FALSE(sequence.IsActive());
}

INSTANTIATE_TEST_SUITE_P(
    Builds, SequencePlacementTest,
    ::testing::Values(
        PlacementCase{"AppendJoinAppend",
                      [](Sequence& s, Children& c) {
                        // Child 0 fills 0 to 1, child 1 joins it at 0, and child 2 follows at 1.
                        // The shorter joined child does not pull the end forward, so the total is
                        // 2.
                        s.Append(c.Make(0, 1)).Join(c.Make(1, 0.5f)).Append(c.Make(2, 1));
                      },
                      {0, 0, 1},
                      2},
        PlacementCase{"JoinFollowsTheInsertedTween",
                      [](Sequence& s, Children& c) {
                        // Join takes the start of the tween placed last, here the inserted one at
                        // 0.25, and not that of the last appended. Child 2 then ends at 0.25 + 1 =
                        // 1.25 and stretches the sequence.
                        s.Append(c.Make(0, 1)).Insert(0.25f, c.Make(1, 0.5f)).Join(c.Make(2, 1));
                      },
                      {0, 0.25, 0.25},
                      1.25},
        PlacementCase{"PrependMovesEverythingLater",
                      [](Sequence& s, Children& c) {
                        // Prepending 0.5 s moves child 0 from 0 to 0.5 and the end from 1 to 1.5,
                        // where child 2 is then appended.
                        s.Append(c.Make(0, 1)).Prepend(c.Make(1, 0.5f)).Append(c.Make(2, 0.25f));
                      },
                      {0.5, 0, 1.5},
                      1.75},
        PlacementCase{"Intervals",
                      [](Sequence& s, Children& c) {
                        // Child 0 is first placed at 0.5, after the interval, and the prepended
                        // 0.25 s shifts it to 0.75.
                        s.AppendInterval(0.5f).Append(c.Make(0, 1)).PrependInterval(0.25f);
                        // The join must use the shifted start of child 0, so child 1 begins at
                        // 0.75 as well. Child 2 runs from 1.75 to 2.25.
                        s.Join(c.Make(1, 0.5f)).Append(c.Make(2, 0.5f));
                      },
                      {0.75, 0.75, 1.75},
                      2.25},
        PlacementCase{"ChildDelayAndLoopsTakeRoom",
                      [](Sequence& s, Children& c) {
                        // Two loops of 0.5 s take a full second, so child 1 is placed at 1 and its
                        // delay makes it start at 1.25.
                        s.Append(c.Make(0, 0.5f).SetLoops(2)).Append(c.Make(1, 0.25f).SetDelay(0.25f));
                        // Joins at the place of child 1, before its delay, and so starts at 1 and
                        // not at 1.25.
                        s.Join(c.Make(2, 0.5f));
                      },
                      {0, 1.25, 1},
                      1.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, ResultPictureShowsScalesAndHidesOnTime) {
  Transform& image = MakeObject("Image");
  bool shown = false;
  double hiddenAt = -1, completedAt = -1;
  Sequence sequence = Tweens::Sequence()
                          .OnStart([&] {
                            shown = true;
                            // Set when the sequence starts, before the scale tween reads its start
                            // value. If the tween read it while the sequence was being built, it
                            // would begin at the object's original scale.
                            image.SetLocalScale(Vector3(0.5f));
                          })
                          .Append(Tweens::Scale(image, 1.3f, 0.5f).SetEase(Ease::Linear))
                          .InsertCallback(3.5f,
                                          [&] {
                                            shown = false;
                                            hiddenAt = Time::time();
                                          })
                          .OnComplete([&] { completedAt = Time::time(); });
  engine.RunSeconds(0.25);
  EXPECT_TRUE(shown);
  // Halfway through the 0.5 s tween: 0.5 + (1.3 - 0.5) * 0.5 = 0.9.
  EXPECT_NEAR(image.localScale().x, 0.9f, 1e-3) << "the scale tween starts from the value set at the start";
  engine.RunSeconds(3);
  EXPECT_EQ(image.localScale(), Vector3(1.3f));
  EXPECT_TRUE(shown);
  engine.RunSeconds(1);
  EXPECT_FALSE(shown);
  EXPECT_NEAR(hiddenAt, 3.5, kOneFrame);
  // The inserted callback lies far behind the tween's end at 0.5 and still stretches the sequence,
  // so completion comes at 3.5 too.
  EXPECT_NEAR(completedAt, 3.5, kOneFrame);
}

TEST_F(SequenceTest, CallbackAfterJoinedTweensSeesBothFinished) {
  float gauge = 0, number = 0;
  float gaugeSeen = -1, numberSeen = -1;
  bool afterCall = false;
  Tweens::Sequence()
      .Append(Tweens::To<float>([&] { return gauge; }, [&](const float& v) { gauge = v; }, 0.8f, 1.5f))
      .Join(Tweens::Float(40, 60, 1.5f, [&](float v) { number = v; }))
      .AppendCallback([&] {
        gaugeSeen = gauge;
        numberSeen = number;
      })
      .OnComplete([&] { Tweens::DelayedCall(0.9f, [&] { afterCall = true; }); });
  engine.RunSeconds(1.4);
  // At 1.4 s both tweens are still running, so the callback has not written its values yet.
  EXPECT_EQ(gaugeSeen, -1);
  engine.RunSeconds(0.2);
  // Compared exactly: by the time the callback runs, both tweens must have written their end
  // values and not something close to them.
  EXPECT_EQ(gaugeSeen, 0.8f);
  EXPECT_EQ(numberSeen, 60.0f);
  // The delayed call was made at about 1.5 s and is due at about 2.4 s. Stopping game time at 1.6
  // s leaves it only the real clock to reach that.
  Time::SetTimeScale(0);
  engine.RunSeconds(1);
  EXPECT_TRUE(afterCall) << "the closing delayed call runs on real time";
}

TEST_F(SequenceTest, OneLongFramePlaysEverythingItPassesInOrder) {
  std::vector<std::string> events;
  auto child = [&](const char* name) {
    // The name is captured by value because the parameter is gone when the callback runs; the
    // event list outlives the tweens and is captured by reference.
    return Tweens::Float(0, 1, 0.1f, nullptr).OnComplete([&events, name] { events.push_back(name); });
  };
  Tweens::Sequence()
      .Append(child("a"))
      .AppendCallback([&] { events.push_back("after a"); })
      .Append(child("b"))
      .Append(child("c"))
      .SetUpdate(true)
      .OnComplete([&] { events.push_back("done"); });
  // One frame of 0.5 s covers all three children, which need 0.3 s together. Callbacks must still
  // come in timeline order, with the sequence's own completion last.
  engine.Frame(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"a", "after a", "b", "c", "done"}));
}

TEST_F(SequenceTest, RestartLoopsRewindToTheFirstStartValue) {
  Transform& object = MakeObject();
  int callbacks = 0;
  Sequence sequence = Tweens::Sequence()
                          .Append(Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear))
                          .Append(Tweens::MoveX(object, 3, 1).SetEase(Ease::Linear))
                          .AppendCallback([&] { ++callbacks; })
                          .SetLoops(2);
  // In the middle of the second child, which goes from 1 to 3, so x is 2.
  engine.RunSeconds(1.5);
  EXPECT_NEAR(object.position().x, 2.0f, 1e-3);
  // At 2.5 s the second loop is half a second old. The first child starts from 0 again and not
  // from the 3 where the first loop ended.
  engine.RunSeconds(1);
  EXPECT_NEAR(object.position().x, 0.5f, 1e-3) << "second loop begins again at the first child's start";
  EXPECT_EQ(callbacks, 1);
  // The total of 4.1 s passes the end of the second loop at 4 s.
  engine.RunSeconds(1.6);
  EXPECT_EQ(object.position().x, 3.0f);
  EXPECT_EQ(callbacks, 2);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  Transform& object = MakeObject();
  int callbacks = 0;
  Tweens::Sequence()
      .Append(Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear))
      .AppendCallback([&] { ++callbacks; })
      .SetLoops(3, LoopType::Yoyo);
  // A quarter second into the backward leg: 1 - 0.25 = 0.75.
  engine.RunSeconds(1.25);
  EXPECT_NEAR(object.position().x, 0.75f, 1e-3);
  // At 2.25 s the third leg runs forward again and has reached 0.25.
  engine.RunSeconds(1);
  EXPECT_NEAR(object.position().x, 0.25f, 1e-3);
  engine.RunSeconds(0.8);
  EXPECT_EQ(object.position().x, 1.0f);
  // Legs one and three run forward; the backward second leg passes the callback without calling
  // it.
  EXPECT_EQ(callbacks, 2) << "callbacks fire on the forward legs";
}

TEST_F(SequenceTest, NestedSequenceKeepsItsOwnTimeline) {
  double calledAt = -1;
  Sequence inner = Tweens::Sequence().AppendInterval(0.25f).AppendCallback([&] { calledAt = Time::time(); });
  Tweens::Sequence().AppendInterval(0.5f).Append(inner);
  engine.RunSeconds(1);
  // The inner callback sits at 0.25 on its own timeline, which begins at 0.5 on the outer one.
  EXPECT_NEAR(calledAt, 0.75, kOneFrame);
}

TEST_F(SequenceTest, KillingASequenceEndsItsChildrenWithoutCompleting) {
  Transform& object = MakeObject();
  int completions = 0, kills = 0;
  // The child and the sequence add to the same counter, so a final 0 shows that neither completed.
  Tween child = Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  Sequence sequence =
      Tweens::Sequence().Append(child).OnComplete([&] { ++completions; }).OnKill([&] { ++kills; });
  engine.RunSeconds(0.5);
  sequence.Kill();
  engine.RunSeconds(1);
  EXPECT_FALSE(child.IsActive());
  // The object stays where the kill caught it; it neither jumps to the end nor returns to the
  // start.
  EXPECT_NEAR(object.position().x, 0.5f, 1e-3);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
}

TEST_F(SequenceTest, PausedSequenceHoldsItsChildren) {
  Transform& object = MakeObject();
  Sequence sequence = Tweens::Sequence().Append(Tweens::MoveX(object, 1, 1).SetEase(Ease::Linear));
  engine.RunSeconds(0.25);
  sequence.Pause();
  engine.RunSeconds(1);
  // The second spent paused would have finished the tween, so x at 0.25 shows that the child stood
  // still with its sequence.
  EXPECT_NEAR(object.position().x, 0.25f, 1e-3);
}

TEST_F(SequenceTest, RealClockSequenceRunsAtTimeScaleZero) {
  bool called = false;
  Tweens::Sequence().AppendInterval(1).AppendCallback([&] { called = true; }).SetUpdate(true);
  Time::SetTimeScale(0);
  engine.RunSeconds(1);
  EXPECT_TRUE(called);
}

TEST_F(SequenceTest, BuildingAStartedSequenceIsRefused) {
  LogCapture log;
  Sequence sequence = Tweens::Sequence().AppendInterval(1);
  // A single frame is enough to start the sequence and close it for building.
  engine.RunFrames(1);
  sequence.AppendInterval(5);
  // An accepted interval would have made the length 6.
  EXPECT_FLOAT_EQ(sequence.Duration(), 1);
  EXPECT_TRUE(log.Contains("already started"));
}

TEST_F(SequenceTest, EndlessChildPlaysOneLoop) {
  LogCapture log;
  int loops = 0;
  Sequence sequence = Tweens::Sequence().Append(
      Tweens::Float(0, 1, 0.5f, nullptr).SetLoops(-1).OnStepComplete([&] { ++loops; }));
  // An endless child would leave the sequence without an end, so it is counted as one loop of 0.5
  // s.
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.5f);
  // Long enough for four loops, so a count of one proves that the child was cut short.
  engine.RunSeconds(2);
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(log.Contains("endless"));
}

TEST_F(SequenceTest, ATweenBelongsToOneSequenceOnly) {
  LogCapture log;
  Tween child = Tweens::Float(0, 1, 1, nullptr);
  Sequence first = Tweens::Sequence().Append(child);
  Sequence second = Tweens::Sequence().Append(child);
  EXPECT_FLOAT_EQ(first.Duration(), 1);
  // The refused child takes no room, so the second sequence stays empty with length 0.
  EXPECT_FLOAT_EQ(second.Duration(), 0);
  EXPECT_TRUE(log.Contains("already nested"));
}

}  // namespace
