// Animator: states by name, parameters, layer weights, transitions, timed events and the pose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animator.h"
#include "platform/anim/pose_rig.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"

namespace {

using engine::AnimatorMotion;

// Notes the game time of each "Strike" and returns true to claim it; any other name is left
// unhandled.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
 public:
  bool OnAnimationEvent(const std::string& function) override {
    if (function != "Strike") return false;
    times.push_back(engine::Time::time());
    return true;
  }
  std::vector<double> times;
};

// Other fields keep their defaults, so a state made here loops until a test clears its loop flag.
engine::AnimatorState State(std::string name, AnimatorMotion motion, float length = 1) {
  engine::AnimatorState state;
  state.name = std::move(name);
  state.motion = motion;
  state.length = length;
  return state;
}

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AnimatorLayer base;
    base.name = "Base";
    base.states = {State("Idle", AnimatorMotion::Idle, 2), State("Run", AnimatorMotion::Run, 0.5f)};
    base.states[1].speedParameter = "moveSpeed";
    engine::AnimatorLayer work;
    work.name = "Work";
    // At weight 0 the layer is off: its state can be chosen, but its events do not fire until a
    // test raises the weight.
    work.weight = 0;
    work.states = {State("Attack", AnimatorMotion::Attack, 0.6f)};
    // The event time is a fraction of the cycle: 0.5 of 0.6 seconds puts the strike 0.3 seconds
    // after the cycle begins.
    work.states[0].events = {{0.5f, "Strike"}};
    animator.layers = {base, work};
  }

  // The two members below are each initialised from the one before, so the order of these three
  // must stay.
  engine::Engine engine;
  engine::GameObject& figure = engine.scene().CreateGameObject("Figure");
  engine::Animator& animator = figure.AddComponent<engine::Animator>();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlayingTheCurrentStateDoesNotRestartIt) {
  EXPECT_EQ(animator.GetCurrentStateName(0), "Idle");
  animator.Play("Idle");
  engine.RunSeconds(1);
  EXPECT_NEAR(animator.GetNormalizedTime(0), 0.5, 0.02);
  // Playing the state that is already current is ignored: one second of the two second cycle stays
  // done. Callers can therefore repeat Play without freezing the motion at its beginning.
  animator.Play("Idle");
  EXPECT_NEAR(animator.GetNormalizedTime(0), 0.5, 0.02);
  animator.SetFloat("moveSpeed", 1);
  animator.Play("Run");
  EXPECT_TRUE(animator.IsInState("Run"));
  // Changing to a different state, by contrast, begins its cycle at 0.
  EXPECT_EQ(animator.GetNormalizedTime(0), 0);
}

TEST_F(AnimatorTest, UnknownStateIsReportedWithTheObjectAndChangesNothing) {
  engine::LogCapture log;
  // The message has to name both the object and the state, since the name alone would not tell
  // which figure asked for it.
  animator.Play("Dance");
  EXPECT_TRUE(animator.IsInState("Idle"));
  EXPECT_TRUE(log.Contains("Figure"));
  EXPECT_TRUE(log.Contains("\"Dance\""));
}

TEST_F(AnimatorTest, SpeedParameterScalesTheCycle) {
  struct Case {
    float moveSpeed;
    double cyclesAfterOneSecond;  // length 0.5 s: two cycles a second at speed 1
  };
  for (const Case& c : {Case{0.5f, 1.0}, Case{1.0f, 2.0}, Case{2.5f, 5.0}, Case{0.0f, 0.0}}) {
    // A new engine for each case, so the cycles count from 0 and no speed carries over from the
    // case before.
    engine::Engine local;
    auto& object = local.scene().CreateGameObject("Runner");
    auto& runner = object.AddComponent<engine::Animator>();
    runner.layers = animator.layers;
    runner.SetFloat("moveSpeed", c.moveSpeed);
    runner.Play("Run");
    local.RunSeconds(1);
    // Normalized time counts whole cycles and does not wrap at 1: at speed 2.5, one second of a
    // 0.5 second cycle gives 5.
    EXPECT_NEAR(runner.GetNormalizedTime(0), c.cyclesAfterOneSecond, 0.05) << "moveSpeed " << c.moveSpeed;
  }
}

TEST_F(AnimatorTest, EventsFireOnlyWhileTheLayerIsOnAndStartWithTheLayer) {
  auto& events = figure.AddComponent<EventLog>();
  animator.Play("Attack", 1);
  engine.RunSeconds(2);
  EXPECT_TRUE(events.times.empty()) << "a layer at weight 0 must not strike";

  const double switchedOn = engine::Time::time();
  animator.SetLayerWeight(1, 1);
  // Long enough for the strikes at 0.3 and 0.9 seconds and too short for the one at 1.5.
  engine.RunSeconds(1.3);
  ASSERT_EQ(events.times.size(), 2u);
  // Switching the layer on begins its cycle anew. Had the hidden 2 seconds counted, the cycle
  // would stand at 0.2 and the strike would come after only 0.1 seconds. The tolerance is one
  // frame, as events fire on frames.
  EXPECT_NEAR(events.times[0] - switchedOn, 0.3, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(events.times[1] - events.times[0], 0.6, 1.0 / 60 + 1e-6);

  animator.SetLayerWeight(1, 0);
  engine.RunSeconds(1);
  EXPECT_EQ(events.times.size(), 2u);
}

TEST_F(AnimatorTest, EventsReachReceiversOnAncestorsAndAMissingReceiverIsReportedOnce) {
  auto& owner = engine.scene().CreateGameObject("Owner");
  auto& events = owner.AddComponent<EventLog>();
  // The receiver now sits on the parent, not on the animator's own object.
  figure.transform().SetParent(&owner.transform());
  animator.SetLayerWeight(1, 1);
  // Covers the strike at 0.3 seconds and stops before the one at 0.9.
  engine.RunSeconds(0.65);
  EXPECT_EQ(events.times.size(), 1u);

  engine::LogCapture log;
  // A disabled receiver no longer counts as one, so the strikes at 0.9 and 1.5 seconds find
  // nobody. Two are missed, yet the log must hold a single report.
  owner.GetComponent<EventLog>()->SetEnabled(false);
  engine.RunSeconds(1.3);
  EXPECT_EQ(log.Count("\"Strike\""), 1);
}

TEST_F(AnimatorTest, TransitionsOnTriggersConsumeThemAndOnBoolsFollowTheValue) {
  animator.layers[0].states.push_back(State("Jump", AnimatorMotion::Excited, 1));
  animator.layers[0].states.back().loop = false;
  animator.layers[0].states.back().next = "Idle";
  // The first transition is driven by the trigger "jump", the second by the bool "running" being
  // true.
  animator.layers[0].transitions = {{"Idle", "Jump", "jump", "", true}, {"", "Run", "", "running", true}};

  animator.SetTrigger("jump");
  engine.RunFrames(1);
  EXPECT_TRUE(animator.IsInState("Jump"));
  // The transition uses the trigger up. If it stayed set, the return to Idle would lead straight
  // into another jump.
  EXPECT_FALSE(animator.GetTrigger("jump"));
  // Just past the one second length of Jump, which does not loop and so hands over to Idle.
  engine.RunSeconds(1.1);
  EXPECT_TRUE(animator.IsInState("Idle")) << "a state that does not loop moves on to its next state";

  animator.SetBool("running", true);
  engine.RunFrames(1);
  EXPECT_TRUE(animator.IsInState("Run"));
}

TEST_F(AnimatorTest, PoseShowsTheBaseMotionAndTheWorkLayerOnlyOnItsOwnChannels) {
  animator.SetFloat("moveSpeed", 1);
  animator.Play("Run");
  engine.RunSeconds(0.5);  // past the cross-fade, at a quarter of a cycle
  // A quarter of the 0.5 second cycle, where the limbs have swung far enough out to be measured.
  animator.Advance(0.125f);
  const engine::AnimatorPose running = animator.pose();
  EXPECT_GT(std::abs(running.limbSwing), 10);
  EXPECT_GT(running.lean, 0);
  EXPECT_EQ(running.attackSwing, 0);

  animator.SetLayerWeight(1, 1);
  animator.Advance(0.12f);  // the work motion's arm is rising
  EXPECT_GT(animator.pose().attackSwing, 20);
  EXPECT_GT(animator.pose().lean, 0) << "the work layer leaves the running body alone";

  animator.Play("Idle");
  // Long enough for the fade out of Run to finish, which is why the lean can be compared with
  // exactly 0.
  animator.Advance(1.0f);
  EXPECT_EQ(animator.pose().lean, 0);
}

TEST(AnimatorPoseTest, ExpressionsDriveTheirOwnChannel) {
  struct Case {
    AnimatorMotion motion;
    // A pointer to a member lets one loop read a different field of the pose for each motion.
    float engine::AnimatorPose::*channel;
  };
  const Case cases[] = {{AnimatorMotion::Cry, &engine::AnimatorPose::cry},
                        {AnimatorMotion::Angry, &engine::AnimatorPose::angry},
                        {AnimatorMotion::Surprised, &engine::AnimatorPose::surprise},
                        {AnimatorMotion::Excited, &engine::AnimatorPose::cheer}};
  for (const Case& c : cases) {
    EXPECT_EQ(engine::AnimatorPose::Of(c.motion, 0.3).*c.channel, 1) << static_cast<int>(c.motion);
    // Idle has to leave the channel at 0, which shows that the 1 above comes from the motion and
    // is not the field's resting value.
    EXPECT_EQ(engine::AnimatorPose::Of(AnimatorMotion::Idle, 0.3).*c.channel, 0);
  }
}

TEST_F(AnimatorTest, RigShowsThePoseOnThePartsAndReturnsThemToRest) {
  auto& rig = figure.AddComponent<engine::PoseRig>();
  auto& body = engine.scene().CreateGameObject("Body", &figure.transform());
  auto& arm = engine.scene().CreateGameObject("RightArm", &body.transform());
  // The offset is set before the rig is given the part, so the rest position it has to keep is
  // this one and not the origin.
  arm.transform().SetLocalPosition({0.3f, 1.2f, 0});
  rig.body.Reset(&body.transform());
  rig.rightArm.Reset(&arm.transform());
  engine.RunFrames(1);

  animator.SetLayerWeight(1, 1);
  engine.RunSeconds(0.2);  // the working arm is raised
  EXPECT_EQ(arm.transform().localPosition(), engine::Vector3(0.3f, 1.2f, 0))
      << "limbs turn about their origin";
  // Measured against the identity rotation, in which the arm was created.
  EXPECT_GT(engine::math::Angle(arm.transform().localRotation(), engine::Quaternion(1, 0, 0, 0)), 20);

  animator.SetLayerWeight(1, 0);
  animator.layers[0].states[0].motion = AnimatorMotion::Still;
  // Playing Idle while it is current would be ignored, so the test goes by way of Run to enter
  // Idle afresh with its new motion.
  animator.Play("Run");
  animator.Play("Idle");
  // Leaves time for the fades to finish; during one the arm could still be on its way back to
  // rest.
  engine.RunSeconds(0.5);
  EXPECT_LT(engine::math::Angle(arm.transform().localRotation(), engine::Quaternion(1, 0, 0, 0)), 0.01f);
  EXPECT_EQ(body.transform().localPosition(), engine::Vector3(0));
}

// A run nobody watches shows no pose: the figure's parts stay at rest, while the states, transitions and
// timed events the game acts on run exactly as when watched.
TEST_F(AnimatorTest, UnwatchedTheEventsStillFireButThePartsStayAtRest) {
  auto& rig = figure.AddComponent<engine::PoseRig>();
  auto& arm = engine.scene().CreateGameObject("RightArm", &figure.transform());
  rig.rightArm.Reset(&arm.transform());
  auto& events = figure.AddComponent<EventLog>();
  engine.SetWatched(false);
  engine.RunFrames(1);
  animator.Play("Attack", 1);
  animator.SetLayerWeight(1, 1);
  engine.RunSeconds(1.3);
  EXPECT_EQ(events.times.size(), 2u) << "strikes come on time";
  EXPECT_EQ(arm.transform().localRotation(), engine::Quaternion(1, 0, 0, 0)) << "the arm is not raised";
  engine.SetWatched(true);
  engine.RunSeconds(0.1);
  EXPECT_GT(engine::math::Angle(arm.transform().localRotation(), engine::Quaternion(1, 0, 0, 0)), 20)
      << "watched again, the pose shows";
}

}  // namespace
