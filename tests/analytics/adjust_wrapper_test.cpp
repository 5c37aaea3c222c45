/*
 * Drives the attribution wrapper against a recording SDK and checks what reaches it: the start
 * configuration, the token and parameters of each report, and the timing of engagement events. The
 * fixture puts the wrapper on a game object, and Start runs ManualStart and then forgets the
 * events sent so far. Most tests use a full key set in which each token is "tok-" plus the key's
 * name, so an expected token shows which key was read. The last two use the prototype keys, where
 * several tokens are empty. Attribution travels the other way, from the SDK through the frame loop
 * into the wrapper.
 */
#include "analytics/adjust_wrapper.h"

#include <gtest/gtest.h>

#include "analytics/kit_test_support.h"
#include "platform/attribution/attribution_pump.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"

namespace Tovax::HyperCasual {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// Members are destroyed in reverse order, so the engine with its scene goes before the key sets,
// the recording SDK and the folder.
class AdjustWrapperTest : public testing::Test {
 protected:
  // The key set override is installed before the wrapper is created. With fullKeys false no
  // override is made and the default key sets apply.
  explicit AdjustWrapperTest(bool fullKeys = true) {
    if (fullKeys) keySets_.emplace(std::vector<AdKeys::DerivedClass>{kit_test::ScopedKeySets::Full()});
    wrapper_ = &engine_.scene().CreateGameObject("CpiKit").AddComponent<AdjustWrapper>();
  }
  // Clears the session-start event so that tests count only what they send themselves. The
  // recorded SDK starts are kept.
  void Start() {
    wrapper_->ManualStart();
    sdk_.events.clear();
  }

  kit_test::TempDataFolder folder_;
  kit_test::RecordingSdk sdk_;
  std::optional<kit_test::ScopedKeySets> keySets_;
  engine::Engine engine_{engine::EngineOptions{12345, 0.02f, 1000.0f}};
  AdjustWrapper* wrapper_ = nullptr;
};

// Calls ManualStart directly instead of Start, which would clear the session-start event checked
// at the end.
TEST_F(AdjustWrapperTest, StartConfiguresTheSdkAndSendsTheSessionStart) {
  EXPECT_FALSE(wrapper_->isStarted());
  wrapper_->ManualStart();
  EXPECT_TRUE(wrapper_->isStarted());
  ASSERT_EQ(sdk_.starts.size(), 1u);
  const auto& config = sdk_.starts[0];
  EXPECT_EQ(config.appToken, "tok-AdjustAppToken");
  EXPECT_EQ(config.environment, engine::attribution::Environment::Production);
  EXPECT_TRUE(config.needsCost());
  EXPECT_EQ(config.callbackTargetName(), "CpiKit");
  EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{"tok-AdjustSessionStartEventToken"}));
}

// 30 seconds in steps of 0.5 take 60 calls. Since 0.5 is exact in binary, the sum reaches 30
// without rounding, and the event must come on call 60, not 61.
TEST_F(AdjustWrapperTest, EngagementEverySixtyHalfSecondSteps) {
  Start();
  wrapper_->engagementEventInterval = 30;
  int firstEventCall = 0;
  // Ends at the first event. The limit of 130 calls stops the loop if none comes, leaving
  // firstEventCall at 0.
  for (int call = 1; call <= 130 && !firstEventCall; ++call) {
    engine_.Frame(0.5f);
    wrapper_->ManualUpdate();
    if (!sdk_.events.empty()) firstEventCall = call;
  }
  EXPECT_EQ(firstEventCall, 60);
  EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{"tok-AdjustEngagementEventToken"}));
}

// An update sends at most one event, however much time has passed. 70 s send one and leave 40; the
// next update sends another and leaves about 10, so the third sends nothing.
TEST_F(AdjustWrapperTest, LongFrameSendsOneEngagementAndCarriesTheRemainder) {
  Start();
  engine_.Frame(70);
  wrapper_->ManualUpdate();
  EXPECT_EQ(sdk_.events.size(), 1u);
  engine_.Frame(0.01f);
  wrapper_->ManualUpdate();  // 40 s were left on the clock
  EXPECT_EQ(sdk_.events.size(), 2u);
  engine_.Frame(0.01f);
  wrapper_->ManualUpdate();
  EXPECT_EQ(sdk_.events.size(), 2u);
}

// 40 seconds at half speed count as 20, short of the interval. Unscaled time would already have
// sent an event.
TEST_F(AdjustWrapperTest, EngagementFollowsScaledGameTime) {
  Start();
  engine_.clock().timeScale = 0.5f;
  engine_.Frame(40);
  wrapper_->ManualUpdate();
  EXPECT_TRUE(sdk_.events.empty());
}

// Stages 1 to 6 have tokens. 0, 7 and -1 check both sides of that range, and each leaves one info
// line instead of an event.
TEST_F(AdjustWrapperTest, ClearStageSendsTheStageTokenAndRejectsOtherNumbers) {
  Start();
  engine::LogCapture log;
  for (int index : {0, 1, 2, 3, 4, 5, 6, 7, -1}) wrapper_->SendClearStage(index);
  EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{"tok-AdjustClearStage1", "tok-AdjustClearStage2",
                                                     "tok-AdjustClearStage3", "tok-AdjustClearStage4",
                                                     "tok-AdjustClearStage5", "tok-AdjustClearStage6"}));
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"0はありません", "7はありません", "-1はありません"}));
}

// The animal tokens are numbered across the stages, not within them: the first horse of stage 2 is
// 3 and the racoon of stage 3 is 6. The vegetables and the bear have tokens of their own.
TEST_F(AdjustWrapperTest, ChunkMilestonesMapToTheirTokens) {
  Start();
  const std::pair<AdjustEventChunk, const char*> table[] = {
      {AdjustEventChunk::GetStage1Racoon1, "tok-AdjustChunkAnimal1"},
      {AdjustEventChunk::GetStage1Racoon2, "tok-AdjustChunkAnimal2"},
      {AdjustEventChunk::GetStage1Cabbage, "tok-GetStage1Cabbage"},
      {AdjustEventChunk::GetStage2Horse1, "tok-AdjustChunkAnimal3"},
      {AdjustEventChunk::GetStage2Horse2, "tok-AdjustChunkAnimal4"},
      {AdjustEventChunk::GetStage2Racoon1, "tok-AdjustChunkAnimal5"},
      {AdjustEventChunk::GetStage2Carrot, "tok-GetStage2Carrot"},
      {AdjustEventChunk::GetStage3Racoon1, "tok-AdjustChunkAnimal6"},
      {AdjustEventChunk::GetStage3Carrot, "tok-GetStage3Carrot"},
      {AdjustEventChunk::Bear, "tok-Bear"},
  };
  for (const auto& [milestone, token] : table) {
    // Cleared for each row, so the comparison also proves that one milestone sends exactly one
    // event.
    sdk_.events.clear();
    wrapper_->SendPurchases(milestone);
    EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{token})) << static_cast<int>(milestone);
  }
}

// The cast makes a value that the table of milestones does not contain. It is logged as its
// number, while Undefined is logged by name.
TEST_F(AdjustWrapperTest, UnknownChunkMilestonesSendNothingAndSaySo) {
  Start();
  engine::LogCapture log;
  wrapper_->SendPurchases(AdjustEventChunk::Undefined);
  wrapper_->SendPurchases(static_cast<AdjustEventChunk>(42));
  EXPECT_TRUE(sdk_.events.empty());
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"Undefinedはありません", "42はありません"}));
}

// A looped level end sends two events, the level end first and the loop after it. An end without a
// loop sends only the first.
TEST_F(AdjustWrapperTest, LevelReportsUseTheirTokensAndTheLoopOnlyWhenLooped) {
  Start();
  wrapper_->OnLevelStart();
  wrapper_->OnLevelEnd(false);
  wrapper_->OnLevelEnd(true);
  EXPECT_EQ(sdk_.Tokens(),
            (std::vector<std::string>{"tok-AdjustLevelStartEventToken", "tok-AdjustLevelEndEventToken",
                                      "tok-AdjustLevelEndEventToken", "tok-AdjustLevelLoopEventToken"}));
}

// Of the six parameters, the one with an empty name is dropped. The other five follow event_name
// and adid, which makes seven pairs.
TEST_F(AdjustWrapperTest, ForwardedEventCarriesNameDeviceThenItsParametersInOrder) {
  Start();
  // 0.5 and 123456.125 are exact in binary, so their expected texts with 18 decimals hold no
  // rounding digits.
  Analytics::Event event(
      "my_event", {Analytics::Param("count", -5L), Analytics::Param("ratio", 0.5),
                   Analytics::Param("", std::optional<std::string>("dropped")),
                   Analytics::Param(Analytics::ParamType::LevelName, std::optional<std::string>("Forest")),
                   Analytics::Param(Analytics::ParamType::Index, 3L), Analytics::Param("big", 123456.125)});
  wrapper_->SendEvent(event);
  ASSERT_EQ(sdk_.events.size(), 1u);
  EXPECT_EQ(sdk_.events[0].token(), "tok-AdjustGenericEventToken");
  EXPECT_EQ(sdk_.events[0].callbackParameters(), (Params{{"event_name", "my_event"},
                                                         {"adid", "device-1"},
                                                         {"count", "-5"},
                                                         {"ratio", "0.500000000000000000"},
                                                         {"level_name", "Forest"},
                                                         {"index", "3"},
                                                         {"big", "123456.125000000000000000"}}));
}

TEST_F(AdjustWrapperTest, TypedEventsGoOutUnderTheirWireNames) {
  Start();
  const std::pair<Analytics::EventType, const char*> table[] = {
      {Analytics::EventType::AppOpen, "app_open"},
      {Analytics::EventType::LevelStart, "level_start"},
      {Analytics::EventType::LevelEnd, "level_end"}};
  // These events have no parameters of their own, so the first pair alone shows the name a type is
  // given.
  for (const auto& [type, name] : table) {
    Analytics::Event event(type, {});
    wrapper_->SendEvent(event);
    EXPECT_EQ(sdk_.events.back().callbackParameters().at(0),
              (std::pair<std::string, std::string>{"event_name", name}));
  }
}

// All properties of a set travel in one event, after the same two leading pairs as a forwarded
// event.
TEST_F(AdjustWrapperTest, UserPropertiesGoOutAsOneGenericEvent) {
  Start();
  Analytics::UserProperty properties({{"country", "JP"}, {"tier", "2"}});
  wrapper_->SendUserProperty(properties);
  ASSERT_EQ(sdk_.events.size(), 1u);
  EXPECT_EQ(
      sdk_.events[0].callbackParameters(),
      (Params{{"event_name", "user_properties"}, {"adid", "device-1"}, {"country", "JP"}, {"tier", "2"}}));
}

TEST_F(AdjustWrapperTest, PurchaseCarriesItsRevenue) {
  Start();
  // Parse returns an optional, which is dereferenced directly because the literal is a valid
  // number.
  wrapper_->SendPurchaseEvent(*Decimal::Parse("120"), "JPY");
  ASSERT_EQ(sdk_.events.size(), 1u);
  EXPECT_EQ(sdk_.events[0].token(), "tok-AdjustPurchaseEventToken");
  EXPECT_EQ(sdk_.events[0].revenue()->amount, 120.0);
  EXPECT_EQ(sdk_.events[0].revenue()->currency, "JPY");
}

TEST_F(AdjustWrapperTest, TrackingAuthorizationCheckIsForwarded) {
  Start();
  wrapper_->OnMaxSdkInitialized();
  EXPECT_EQ(sdk_.authorizationChecks, 1);
}

// A report becomes visible only when a frame runs, so Attribution is still null right after
// Report.
TEST_F(AdjustWrapperTest, AttributionIsReplacedAndLoggedOnTheFrameLoop) {
  Start();
  kit_test::AttributionData reported;
  reported.adid = "A1";
  reported.network = "Organic";
  reported.trackerToken = "trk";
  reported.fbInstallReferrer = "ref";
  sdk_.Report(reported);
  EXPECT_EQ(wrapper_->Attribution(), nullptr);
  // The capture starts just before the frame, so the one expected line comes from delivering the
  // report.
  engine::LogCapture log;
  engine_.Frame(0.01f);  // the pump runs before Update
  ASSERT_NE(wrapper_->Attribution(), nullptr);
  EXPECT_EQ(wrapper_->Attribution()->Network, "Organic");
  // Fields that were not reported are still printed, with empty text, and the untouched cost
  // amount appears as a plain 0.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"[AttributeionInfo]\n\tAdId: A1\n\tNetwork: Organic\n\tAdGroup: \n"
                                      "\tCampaign: \n\tCreative: \n\tClickLabel: \n\tTrackerName: \n"
                                      "\tTrackerToken: trk\n\tCostType: \n\tCostAmount: 0\n\tCostCurrency: \n"
                                      "\tFbInstallReferrer: ref\n"}));
  auto first = wrapper_->Attribution();
  reported.costAmount = 2.5;
  sdk_.Report(reported);
  engine_.Frame(0.01f);
  // A second report makes a new object instead of changing the earlier one in place.
  EXPECT_NE(wrapper_->Attribution(), first);
  EXPECT_NE(wrapper_->Attribution()->ToString().find("\tCostAmount: 2.5\n"), std::string::npos);
}

// Passes false so that no key sets are installed and the wrapper reads the prototype keys.
class PrototypeKeysWrapperTest : public AdjustWrapperTest {
 protected:
  PrototypeKeysWrapperTest() : AdjustWrapperTest(false) {}
};

// The session-start, level-start, level-end and level-loop tokens are all empty here, so none of
// these calls reaches the SDK. The stage token is not empty, and its event shows that the wrapper
// was started and able to send.
TEST_F(PrototypeKeysWrapperTest, EmptyTokensSendNothing) {
  wrapper_->ManualStart();  // the session-start token is empty
  wrapper_->OnLevelStart();
  wrapper_->OnLevelEnd(true);
  EXPECT_TRUE(sdk_.events.empty());
  wrapper_->SendClearStage(1);
  EXPECT_EQ(sdk_.events.size(), 1u);
}

// ManualStart is left out on purpose. Each of the two calls must leave its own error line.
TEST_F(PrototypeKeysWrapperTest, OperationsBeforeStartSendNothingAndSaySo) {
  engine::LogCapture log;
  wrapper_->SendClearStage(1);
  wrapper_->ManualUpdate();
  EXPECT_TRUE(sdk_.events.empty());
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace Tovax::HyperCasual
