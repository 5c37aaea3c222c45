/*
 * Checks how analytics events are queued and passed on. Events wait in the queue until a Firebase
 * sink is set and no longer initializing, and then go both to that sink and, as generic events, to
 * the attribution wrapper. Revenue and purchases also reach the wrapper directly, without waiting
 * for the queue. The tests use a fake sink whose state they switch, a recording SDK behind a real
 * wrapper, and the queue's own contents. The last group checks how long parameter texts are cut.
 */
#include "analytics/analytics.h"

#include <gtest/gtest.h>

#include "analytics/adjust_wrapper.h"
#include "analytics/kit_test_support.h"
#include "build_info.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"

namespace Tovax::HyperCasual {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

// By default the fake has finished initializing and is ready, so events flow to it at once. Tests
// change the two flags to hold or refuse them.
class FakeFirebase : public IFirebaseWrapper {
 public:
  bool initializing = false;
  bool ready = true;
  std::vector<std::string> received;  // event names, "properties" for a user-property set

  bool Initializing() const override { return initializing; }
  bool Ready() const override { return ready; }
  void SendEvent(Analytics::Event& data) override {
    // Typed events have no custom name, so they are recorded under a fixed placeholder.
    received.push_back(data.CustomName().value_or("(typed)"));
  }
  void SendUserProperty(Analytics::UserProperty&) override { received.push_back("properties"); }
};

// Installs no key sets, so the wrapper reads the default prototype keys. Events recorded during
// the start are cleared before a test begins.
class AnalyticsQueueTest : public testing::Test {
 protected:
  AnalyticsQueueTest() {
    wrapper_ = &engine_.scene().CreateGameObject("CpiKit").AddComponent<AdjustWrapper>();
    wrapper_->ManualStart();
    sdk_.events.clear();
  }

  // The generic events that reached the SDK: their "event_name" parameter.
  std::vector<std::string> ForwardedNames() const {
    std::vector<std::string> names;
    // Relies on event_name being the first pair. An event without callback parameters would make
    // at(0) throw.
    for (const auto& event : sdk_.events) names.push_back(event.callbackParameters().at(0).second);
    return names;
  }

  kit_test::TempDataFolder folder_;
  kit_test::RecordingSdk sdk_;
  engine::Engine engine_;
  AdjustWrapper* wrapper_ = nullptr;
  // Has no wrapper behind it and serves the tests that look only at the queue.
  Analytics analytics_{nullptr};
};

std::vector<std::string> QueuedNames(const Analytics& analytics) {
  std::vector<std::string> names;
  for (const auto& event : analytics.queuedEvents()) names.push_back(event.CustomName().value_or("(typed)"));
  return names;
}

// A first opening queues two events in a fixed order, and a later one queues only the session
// start. Each event carries the version as its single parameter.
TEST_F(AnalyticsQueueTest, FirstOpeningQueuesFirstOpenThenSessionStartWithTheVersion) {
  Analytics analytics(wrapper_);
  analytics.Initialize(true);
  ASSERT_EQ(QueuedNames(analytics), (std::vector<std::string>{"qz_first_open", "qz_session_start"}));
  for (const auto& event : analytics.queuedEvents()) {
    ASSERT_EQ(event.Parameters().size(), 1u);
    const Analytics::Param& version = event.Parameters()[0];
    EXPECT_EQ(version.Type(), Analytics::ParamType::Custom);
    EXPECT_EQ(version.CustomName(), "version");
    EXPECT_EQ(version.ValueType(), Analytics::ValueType::String);
    EXPECT_EQ(version.StringValue(), village_build::kVersion);  // the project's version
  }
  Analytics later(wrapper_);
  later.Initialize(false);
  EXPECT_EQ(QueuedNames(later), (std::vector<std::string>{"qz_session_start"}));
}

// Each constructor fills one value member and leaves the others at zero or none. A typed parameter
// has no custom name, and a named one has the type Custom.
TEST_F(AnalyticsQueueTest, ParamConstructorsSetOneValueMember) {
  Analytics::Param typedInt(Analytics::ParamType::Index, 7L);
  EXPECT_EQ(typedInt.ValueType(), Analytics::ValueType::Int);
  EXPECT_EQ(typedInt.IntValue(), 7);
  EXPECT_EQ(typedInt.FloatValue(), 0);
  EXPECT_EQ(typedInt.StringValue(), std::nullopt);
  EXPECT_EQ(typedInt.CustomName(), std::nullopt);
  Analytics::Param customFloat("ratio", 0.25);
  EXPECT_EQ(customFloat.Type(), Analytics::ParamType::Custom);
  EXPECT_EQ(customFloat.ValueType(), Analytics::ValueType::Float);
  EXPECT_EQ(customFloat.FloatValue(), 0.25);
  EXPECT_EQ(customFloat.IntValue(), 0);
  Analytics::Param typedText(Analytics::ParamType::LevelName, std::optional<std::string>("Forest"));
  EXPECT_EQ(typedText.StringValue(), "Forest");
  EXPECT_EQ(typedText.CustomName(), std::nullopt);
}

TEST_F(AnalyticsQueueTest, TypedEventsCarryNoCustomName) {
  analytics_.AddEvent(Analytics::EventType::LevelStart, {});
  analytics_.AddEvent(Analytics::EventType::AppOpen, {});
  for (const auto& event : analytics_.queuedEvents()) EXPECT_EQ(event.CustomName(), std::nullopt);
  EXPECT_EQ(analytics_.queuedEvents()[0].Type(), Analytics::EventType::LevelStart);
}

// Initialize queues two events and AddEvent a third. Without a sink, further updates neither send
// nor drop them.
TEST_F(AnalyticsQueueTest, WithoutSecondSinkEventsOnlyAccumulate) {
  Analytics analytics(wrapper_);
  analytics.Initialize(true);
  analytics.AddEvent("custom_a", {});
  analytics.ManualUpdate();
  analytics.ManualUpdate();
  EXPECT_EQ(analytics.queuedEvents().size(), 3u);
  EXPECT_TRUE(sdk_.events.empty());
}

// No sink is set, so both events stay queued, yet the SDK already has the ad revenue and the
// purchase.
TEST_F(AnalyticsQueueTest, RevenueAndPurchaseReachTheWrapperEvenWhileHolding) {
  Analytics analytics(wrapper_);
  engine::LogCapture log;
  analytics.AddRevenueEvent("after_level", 0.0125, "AppLovin", "unit-1", "max-place");
  // The amount keeps its written form in the log, 1.50, but is a floating-point 1.5 in the
  // parameter and in the SDK's revenue.
  analytics.AddPurchaseEvent({"gem_pack", *Decimal::Parse("1.50"), "USD", "$1.50"});
  EXPECT_EQ(QueuedNames(analytics), (std::vector<std::string>{"qz_revenue", "qz_purchase"}));
  const auto& purchaseParams = analytics.queuedEvents()[1].Parameters();
  ASSERT_EQ(purchaseParams.size(), 3u);
  EXPECT_EQ(purchaseParams[1].FloatValue(), 1.5);

  ASSERT_EQ(sdk_.adRevenues.size(), 1u);
  EXPECT_EQ(sdk_.adRevenues[0].source(), "applovin_max_sdk");
  EXPECT_EQ(sdk_.adRevenues[0].revenue()->amount, 0.0125);
  EXPECT_EQ(sdk_.adRevenues[0].revenue()->currency, "USD");
  EXPECT_EQ(sdk_.adRevenues[0].network(), "AppLovin");
  EXPECT_EQ(sdk_.adRevenues[0].adUnit(), "unit-1");
  EXPECT_EQ(sdk_.adRevenues[0].placement(), "max-place");
  ASSERT_EQ(sdk_.events.size(), 1u);  // the purchase, with the key set's purchase token (none: empty)
  EXPECT_EQ(sdk_.events[0].token(), "");
  EXPECT_EQ(sdk_.events[0].revenue()->amount, 1.5);
  EXPECT_EQ(sdk_.events[0].revenue()->currency, "USD");
  EXPECT_EQ(log.Texts(engine::LogLevel::Info),
            (std::vector<std::string>{"PurchaseEvent: gem_pack 1.50 USD $1.50"}));
}

TEST_F(AnalyticsQueueTest, FlowingSinkGetsPendingUserPropertiesFirstThenEventsInOrder) {
  Analytics analytics(wrapper_);
  FakeFirebase firebase;
  // Set before the sink is attached, since a sink that is not initializing would let events
  // through at once.
  firebase.initializing = true;
  analytics.SetFirebase(&firebase);
  analytics.Initialize(true);
  analytics.SetUserProperty({{"country", "JP"}});
  // Replaces the pending set instead of adding a second one: only FR and the tier arrive later,
  // and JP is never sent.
  analytics.SetUserProperty({{"country", "FR"}, {"tier", "2"}});
  EXPECT_TRUE(firebase.received.empty());
  // Pending user properties are kept apart from the events, so the queue still counts only the two
  // from Initialize.
  EXPECT_EQ(analytics.queuedEvents().size(), 2u);

  firebase.initializing = false;
  // Once the sink has finished initializing, an update empties the queue. The properties go first,
  // then the events in the order they were added.
  analytics.ManualUpdate();
  EXPECT_EQ(firebase.received, (std::vector<std::string>{"properties", "qz_first_open", "qz_session_start"}));
  EXPECT_EQ(ForwardedNames(),
            (std::vector<std::string>{"user_properties", "qz_first_open", "qz_session_start"}));
  EXPECT_EQ(
      sdk_.events[0].callbackParameters(),
      (Params{{"event_name", "user_properties"}, {"adid", "device-1"}, {"country", "FR"}, {"tier", "2"}}));
  EXPECT_TRUE(analytics.queuedEvents().empty());

  analytics.SetUserProperty({{"country", "DE"}});  // sent once per queue: not again
  analytics.AddEvent("later", {});
  // This event needs no update, because the sink is already flowing. The total of 4 is the three
  // sent before plus this one, so the DE properties were not forwarded.
  EXPECT_EQ(ForwardedNames().back(), "later");
  EXPECT_EQ(ForwardedNames().size(), 4u);
}

// A sink that has finished initializing but is not ready does not hold the queue. Its events are
// not kept for it and go to the wrapper alone, already during AddEvent.
TEST_F(AnalyticsQueueTest, SinkThatIsNotReadyIsSkippedButEventsStillLeaveForTheWrapper) {
  Analytics analytics(wrapper_);
  FakeFirebase firebase;
  firebase.ready = false;
  analytics.SetFirebase(&firebase);
  analytics.AddEvent("one", {});
  analytics.AddEvent("two", {});
  EXPECT_TRUE(firebase.received.empty());
  EXPECT_TRUE(analytics.queuedEvents().empty());
  EXPECT_EQ(ForwardedNames(), (std::vector<std::string>{"one", "two"}));
}

// The message is the first parameter, a custom one named arg.
TEST_F(AnalyticsQueueTest, ErrorEventCarriesTheMessageAsArg) {
  analytics_.AddErrorEvent("boom");
  ASSERT_EQ(QueuedNames(analytics_), (std::vector<std::string>{"qz_error"}));
  const auto& param = analytics_.queuedEvents()[0].Parameters().at(0);
  EXPECT_EQ(param.CustomName(), "arg");
  EXPECT_EQ(param.StringValue(), "boom");
}

// expectedBytes counts UTF-8 bytes, while the limit under test counts UTF-16 code units, so the
// two differ for text outside ASCII.
struct ClipCase {
  std::optional<std::string> text;
  std::size_t expectedBytes;
};

class ParamClippingTest : public testing::TestWithParam<ClipCase> {};

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Runs each text through the named and the typed constructor, which must cut alike.
TEST_P(ParamClippingTest, TextsAreCutTo99CodeUnits) {
  const ClipCase& c = GetParam();
  Analytics::Param custom("name", c.text);
  Analytics::Param typed(Analytics::ParamType::LevelName, c.text);
  for (const Analytics::Param* p : {&custom, &typed}) {
    // A text that is none becomes a present but empty string, so this must hold for the row
    // without a text too.
    ASSERT_TRUE(p->StringValue());
    EXPECT_EQ(p->StringValue()->size(), c.expectedBytes);
    // The result must be an unchanged prefix of the input. The row without a text has nothing to
    // compare with.
    if (c.text) {
      EXPECT_EQ(*p->StringValue(), c.text->substr(0, c.expectedBytes));
    }
  }
}

// 150 three-byte characters are cut to 99, which is 297 bytes. After 98 letters a two-unit
// character would end at unit 100, so it is left out whole, and the b behind it is not pulled
// forward. After 97 letters it ends exactly at 99, giving 97 + 4 = 101 bytes, and the b is cut.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParamClippingTest,
    testing::Values(ClipCase{std::nullopt, 0}, ClipCase{std::string(""), 0},
                    ClipCase{std::string(98, 'a'), 98}, ClipCase{std::string(99, 'a'), 99},
                    ClipCase{std::string(100, 'a'), 99}, ClipCase{std::string(150, 'a'), 99},
                    ClipCase{Repeat("村", 150), 99 * 3},  // one code unit, three bytes each
                    // 98 letters then a character outside the basic plane (two units): it does not fit whole.
                    ClipCase{std::string(98, 'a') + "\xF0\x9F\x8F\xA0" + "b", 98},
                    ClipCase{std::string(97, 'a') + "\xF0\x9F\x8F\xA0" + "b", 101}));

}  // namespace
}  // namespace Tovax::HyperCasual
