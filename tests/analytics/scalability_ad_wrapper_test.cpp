/*
 * Runs the wrapper in an engine with every token filled in and checks what the recording SDK
 * receives. The first frame, or an earlier level call, starts the SDK and sends the session start
 * event. After that, level calls send their tokens directly and passing game time brings
 * engagement events. The last test creates the wrapper through its launcher instead of by hand.
 */
#include "analytics/scalability_ad_wrapper.h"

#include <gtest/gtest.h>

#include "analytics/kit_test_support.h"
#include "analytics/scalability_ad_wrapper_launcher.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"

namespace Tovax {
namespace {

class ScalabilityAdWrapperTest : public testing::Test {
 protected:
  ScalabilityAdWrapperTest() {
    wrapper_ = &engine_.scene().CreateGameObject("ScalabilityAdWrapper").AddComponent<ScalabilityAdWrapper>();
  }

  kit_test::TempDataFolder folder_;
  kit_test::RecordingSdk sdk_;
  // Declared before the engine, so the key set is in place before the wrapper is created and is
  // restored only after the engine is gone.
  kit_test::ScopedKeySets keys_{{kit_test::ScopedKeySets::Full()}};
  // With default options a long frame counts for a third of a second at most; with these the 70
  // second frame below counts in full.
  engine::Engine engine_{engine::EngineOptions{12345, 0.02f, 1000.0f}};
  ScalabilityAdWrapper* wrapper_ = nullptr;
};

TEST_F(ScalabilityAdWrapperTest, StartsTheSdkOnceAndSendsTheSessionStart) {
  EXPECT_EQ(wrapper_->currentState(), ScalabilityAdWrapper::State::NotStarted);
  engine_.Frame(0.1f);
  // A second frame shows that the start is not repeated.
  engine_.Frame(0.1f);
  EXPECT_EQ(wrapper_->currentState(), ScalabilityAdWrapper::State::SdkInitialized);
  EXPECT_TRUE(wrapper_->isStarted());
  ASSERT_EQ(sdk_.starts.size(), 1u);
  EXPECT_EQ(sdk_.starts[0].appToken, "tok-AdjustAppToken");
  EXPECT_TRUE(sdk_.starts[0].needsCost());
  EXPECT_EQ(sdk_.starts[0].callbackTargetName(), "ScalabilityAdWrapper");
  EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{"tok-AdjustSessionStartEventToken"}));
}

TEST_F(ScalabilityAdWrapperTest, PublicCallBeforeStartStartsFirst) {
  wrapper_->OnLevelEnd(true);
  // The session start comes first because the call had to start the SDK before it could send its
  // own two tokens.
  EXPECT_EQ(sdk_.Tokens(),
            (std::vector<std::string>{"tok-AdjustSessionStartEventToken", "tok-AdjustLevelEndEventToken",
                                      "tok-AdjustLevelLoopEventToken"}));
  // An absent or empty token is dropped by this wrapper, so the total stays at the three events
  // above.
  wrapper_->SendAdjustEvent(std::string(""));
  wrapper_->SendAdjustEvent(std::nullopt);
  EXPECT_EQ(sdk_.events.size(), 3u);
}

TEST_F(ScalabilityAdWrapperTest, EngagementEventsFollowGameTimeWithTheRemainderCarried) {
  // Starts the wrapper with a very short frame, so the session start can be cleared while hardly
  // any time has been counted.
  engine_.Frame(0.01f);
  sdk_.events.clear();
  // At one event per 30 seconds, 70 seconds hold two and leave about 10 over. The two short frames
  // that follow give an event sent a frame later its chance, and must not bring a third.
  engine_.Frame(70);
  engine_.Frame(0.01f);
  engine_.Frame(0.01f);
  EXPECT_EQ(sdk_.Tokens(),
            (std::vector<std::string>{"tok-AdjustEngagementEventToken", "tok-AdjustEngagementEventToken"}));
}

TEST_F(ScalabilityAdWrapperTest, AttributionTextHasNoInstallReferrerLine) {
  engine::attribution::AttributionData reported;
  reported.network = "Organic";
  reported.costAmount = 0.75;
  // Filled in to show that the text leaves this field out.
  reported.fbInstallReferrer = "ignored";
  engine::LogCapture log;
  wrapper_->OnAttributionChanged(reported);
  ASSERT_NE(wrapper_->Attribution(), nullptr);
  // Fields that were not reported keep their line with nothing after the label, so the number and
  // order of lines do not depend on the data.
  EXPECT_EQ(wrapper_->Attribution()->ToString(),
            "[AttributeionInfo]\n\tAdId: \n\tNetwork: Organic\n\tAdGroup: \n\tCampaign: \n\tCreative: \n"
            "\tClickLabel: \n\tTrackerName: \n\tTrackerToken: \n\tCostType: \n\tCostAmount: 0.75\n"
            "\tCostCurrency: \n");
  EXPECT_TRUE(log.Contains("\tCostAmount: 0.75\n\tCostCurrency: \n"));
}

TEST_F(ScalabilityAdWrapperTest, LauncherCreatesOneFromTheTemplateUnlessOneExists) {
  // A separate engine, because the fixture's scene already holds a wrapper and its launchers would
  // create none.
  engine::Engine other;
  other.scene().CreateGameObject("Launcher").AddComponent<ScalabilityAdWrapperLauncher>();
  other.scene().CreateGameObject("Launcher2").AddComponent<ScalabilityAdWrapperLauncher>();
  other.Frame(1.0f / 60);
  other.Frame(1.0f / 60);
  std::vector<ScalabilityAdWrapper*> wrappers = other.scene().FindObjectsOfType<ScalabilityAdWrapper>();
  ASSERT_EQ(wrappers.size(), 1u);
  EXPECT_TRUE(wrappers[0]->isStarted());
  EXPECT_FLOAT_EQ(wrappers[0]->engagementEventInterval, 30);
}

}  // namespace
}  // namespace Tovax
