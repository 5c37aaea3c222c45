// Fill-circle tasks: filling, completion, the anger burst, experience and reopening.
#include <gtest/gtest.h>

#include <vector>

#include "village/village_fixture.h"

namespace {

class FillCircleTaskTest : public ::testing::Test, public VillageFixture {};

TEST_F(FillCircleTaskTest, FourHundredthStepCompletesASubTask) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle);
  engine.RunFrames(1);
  // One step short of the 400 that fill the gauge: 399 / 400 = 0.9975 must still leave the task
  // open and incomplete.
  Fill(task, 399);
  EXPECT_FLOAT_EQ(Gauge(task), 399.0f / 400.0f);
  EXPECT_FALSE(task.isComplete);
  EXPECT_TRUE(IsOpen(task));
  Fill(task, 1);
  EXPECT_TRUE(task.isComplete);
  EXPECT_TRUE(task.TryGetItem());
  EXPECT_FALSE(IsOpen(task));
  EXPECT_EQ(Gauge(task), 0) << "the gauge empties at completion";
  EXPECT_EQ(task.fill, 0);
  EXPECT_EQ(task.fillAmout, 1) << "the last fraction written stays";
  // Gives the outline time to reach its scale of 1.5, which is not checked at the moment of
  // completion.
  engine.RunSeconds(0.2);
  EXPECT_EQ(task.outline->localScale(), engine::Vector3(1.5f));
}

TEST_F(FillCircleTaskTest, CompletionRaisesAnAngerBurstAndExperienceArrivesAfterRealTime) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle);
  task.Exp = 7;
  // Two steps are enough to complete the task here, so the test does not need the full 400.
  task.fillDelay = 2;
  std::vector<std::pair<engine::Transform*, int>> bursts;
  world->OnDisplayedAngry.Add(
      [&](engine::Transform* place, int amount) { bursts.emplace_back(place, amount); });
  engine.RunFrames(1);
  const int before = world->GetExp();
  engine::Time::SetTimeScale(0);  // a paused game still gets its experience
  Fill(task, 2);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].first, &task.transform());
  EXPECT_EQ(bursts[0].second, 6);
  // The wait must be counted in real time, as the time scale is 0. The tolerance is one frame at
  // 60 fps, because the change is only noticed between frames.
  const auto delay = SecondsUntil([&] { return world->GetExp() != before; }, 3);
  ASSERT_TRUE(delay);
  EXPECT_NEAR(*delay, 1.3, 1.0 / 60 + 1e-6);
  EXPECT_EQ(world->GetExp(), before + 7);
  // The time scale belongs to the process, not to this fixture, so it is put back for the tests
  // that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(FillCircleTaskTest, CompletedTaskWithoutListenersNeverReopens) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle);
  task.fillDelay = 1;
  engine.RunFrames(1);
  Fill(task, 1);
  // A minute is far longer than the ten seconds a handed-back task takes to reopen.
  engine.RunSeconds(60);
  EXPECT_TRUE(task.isComplete);
  EXPECT_FALSE(IsOpen(task));
}

TEST_F(FillCircleTaskTest, EachCallOfTheHandBackReopensTenSecondsLater) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Cry);
  task.fillDelay = 1;
  // Keeps the callbacks beyond the event, so the test can choose when to call them.
  std::vector<ReactionDone> handBacks;
  std::vector<Reaction> reported;
  task.OnUnlockFeedback.Add([&](Reaction reaction, const ReactionDone& onChanged) {
    reported.push_back(reaction);
    handBacks.push_back(onChanged);
  });
  engine.RunFrames(1);
  Fill(task, 1);
  ASSERT_EQ(handBacks.size(), 1u);
  EXPECT_EQ(reported[0], Reaction::Cry);
  engine.RunSeconds(3);
  EXPECT_FALSE(IsOpen(task)) << "nothing reopens before the hand-back";
  handBacks[0]();
  // The ten seconds run from the hand-back, not from completion: at this point 3 + 9.9 = 12.9
  // seconds have passed since completion and the task is still closed. It opens between 9.9 and
  // 10.1 seconds after the call.
  engine.RunSeconds(9.9);
  EXPECT_FALSE(IsOpen(task));
  engine.RunSeconds(0.2);
  EXPECT_TRUE(IsOpen(task));
  EXPECT_FALSE(task.isComplete);
}

TEST_F(FillCircleTaskTest, WorkerTaskCompletesOnItsNumberOfArrivalsAndStaysMarkedComplete) {
  auto& task = MakeTask<WorkerTask>("Worker", Reaction::Idle);
  // Each arrival adds 1/3 to the gauge, so rounding in the sum must not keep the third from
  // completing the task.
  task.number = 3;
  task.Exp = 4;
  ReactionDone handBack;
  task.OnUnlockFeedback.Add([&](Reaction, const ReactionDone& onChanged) { handBack = onChanged; });
  engine.RunFrames(1);
  const int before = world->GetExp();
  Fill(task, 2);
  EXPECT_FALSE(task.isComplete);
  Fill(task, 1);
  EXPECT_TRUE(task.isComplete) << "1/3 three times reaches the full gauge";
  EXPECT_EQ(world->GetExp(), before + 4) << "experience comes at once";
  // Calling an empty callback would end the test badly, so it is checked first.
  ASSERT_TRUE(handBack);
  handBack();
  engine.RunSeconds(10.1);
  EXPECT_TRUE(IsOpen(task));
  // This differs from SubTask, whose reopening clears isComplete.
  EXPECT_TRUE(task.TryGetItem()) << "the worker task's reopening keeps it complete";
}

// The lowest number must not keep the task from completing: a single step is enough.
TEST_F(FillCircleTaskTest, WorkerTaskWithNumberZeroCompletesOnTheFirstArrival) {
  auto& task = MakeTask<WorkerTask>("Worker", Reaction::Idle);
  task.number = 0;
  engine.RunFrames(1);
  Fill(task, 1);
  EXPECT_TRUE(task.isComplete);
}

}  // namespace
