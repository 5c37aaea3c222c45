/*
 * Checks when the retention sender hands a token to the SDK, using a clock the tests set and a
 * store they can seed. The sender waits until its wrapper has started, then compares the stored
 * date with the clock, sends the token that the stored count points to, and writes back the raised
 * count and the new date. After a send, or after a date it cannot read, further updates of the
 * same sender do nothing. The AdjustRR tests run this logic from a component inside engine frames.
 */
#include "analytics/adjust_retention_rate_event_sender.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/adjust_rr.h"
#include "analytics/adjust_wrapper.h"
#include "analytics/kit_test_support.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/storage/key_value_store.h"

namespace {

using namespace std::chrono;
using Tovax::HyperCasual::AdjustWrapper;

// 2024-03-05 06:07:08 UTC
const system_clock::time_point kNow = sys_days(year(2024) / 3 / 5) + hours(6) + minutes(7) + seconds(8);

class RetentionTest : public testing::Test {
 protected:
  RetentionTest() { wrapper_ = &engine_.scene().CreateGameObject("CpiKit").AddComponent<AdjustWrapper>(); }

  // Clearing the events drops what the start itself sent, so the tests that follow see retention
  // tokens only.
  void StartWrapper() {
    wrapper_->ManualStart();
    sdk_.events.clear();
  }
  AdjustRetentionRateEventSender Sender(std::vector<Tovax::Token> keys = Keys()) {
    // The clock reads now_ at the time of each call, so a test can move time on after the sender
    // is built. The lambda holds the fixture's address, so a sender must not outlive the fixture.
    return AdjustRetentionRateEventSender(wrapper_, std::move(keys), [this] { return now_; });
  }
  static std::vector<Tovax::Token> Keys() { return {"rr1", "rr2", "rr3", "rr4", "rr5", "rr6"}; }
  // The count is the number of events already sent and so also the index of the next token: a
  // count of 2 selects "rr3".
  void StoreLast(int count, system_clock::time_point when) {
    Store().SetInt("rr-count", count);
    Store().SetString("rr-date", AdjustRetentionRateEventSender::ConvertDateTimeToString(when));
  }
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }

  kit_test::TempDataFolder folder_;
  kit_test::RecordingSdk sdk_;
  engine::Engine engine_;
  AdjustWrapper* wrapper_ = nullptr;
  system_clock::time_point now_ = kNow;
};

TEST_F(RetentionTest, EmptyStoreSendsTheFirstEventOnceTheWrapperHasStarted) {
  AdjustRetentionRateEventSender sender = Sender();
  sender.Update();
  EXPECT_TRUE(sdk_.events.empty());
  // Waiting must leave the store alone too, or the first event would count as sent without having
  // reached the SDK.
  EXPECT_FALSE(Store().HasKey("rr-count"));
  StartWrapper();
  sender.Update();
  sender.Update();
  EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{"rr1"}));
  EXPECT_EQ(Store().GetInt("rr-count"), 1);
  // Month, day, year, with leading zeros and in UTC: this is 5 March, not 3 May.
  EXPECT_EQ(Store().GetString("rr-date"), "03/05/2024 06:07:08");
}

struct GapCase {
  const char* name;
  int storedCount;
  // Negative when the stored date lies ahead of the clock, as after the clock was set back.
  system_clock::duration sinceLast;
  std::vector<std::string> expectedTokens;
};

class RetentionGapTest : public RetentionTest, public testing::WithParamInterface<GapCase> {};

TEST_P(RetentionGapTest, SendsTheNextEventOnlyEightHoursOrMoreAfterTheLast) {
  const GapCase& c = GetParam();
  StartWrapper();
  StoreLast(c.storedCount, kNow - c.sinceLast);
  // An attempt that sends nothing must leave the date as it was. Refreshing it would push the next
  // event back on every run, and someone who plays often would never reach it.
  std::string storedDate = Store().GetString("rr-date");
  AdjustRetentionRateEventSender sender = Sender();
  sender.Update();
  EXPECT_EQ(sdk_.Tokens(), c.expectedTokens);
  bool sent = !c.expectedTokens.empty();
  EXPECT_EQ(Store().GetInt("rr-count"), sent ? c.storedCount + 1 : c.storedCount);
  EXPECT_EQ(Store().GetString("rr-date"), sent ? "03/05/2024 06:07:08" : storedDate);
}

// The limit is inclusive: a gap of 7:59 sends nothing and one of exactly 8:00 sends. Missed time
// is not made up, so thirty days after the first event only "rr2" goes out. A count of 5 still
// selects "rr6", while 6 is past the end of the tokens and sends nothing however long the gap.
INSTANTIATE_TEST_SUITE_P(Gaps, RetentionGapTest,
                         testing::Values(GapCase{"SevenHoursFiftyNine", 2, hours(7) + minutes(59), {}},
                                         GapCase{"ExactlyEightHours", 2, hours(8), {"rr3"}},
                                         GapCase{"Days", 1, hours(24 * 30), {"rr2"}},
                                         GapCase{"ClockSetBack", 1, -hours(20), {}},
                                         GapCase{"AllSixSent", 6, hours(24 * 30), {}},
                                         GapCase{"LastOneDue", 5, hours(9), {"rr6"}}),
                         [](const testing::TestParamInfo<GapCase>& info) { return info.param.name; });

TEST_F(RetentionTest, LongRunSendsAtMostOneEvent) {
  StartWrapper();
  AdjustRetentionRateEventSender sender = Sender();
  // Each pass moves the clock on by a day, far more than eight hours, so only the sender's own
  // stop after a send keeps the total at one. The next event has to wait for a new sender.
  for (int day = 0; day < 5; ++day) {
    sender.Update();
    now_ += hours(24);
  }
  EXPECT_EQ(sdk_.events.size(), 1u);
}

TEST_F(RetentionTest, UnreadableStoredDateFailsThatAttemptWithAnError) {
  StartWrapper();
  Store().SetInt("rr-count", 1);
  Store().SetString("rr-date", "yesterday-ish");
  AdjustRetentionRateEventSender sender = Sender();
  engine::LogCapture log;
  sender.Update();
  // This update has to stay silent: a bad date gives one error, not one for every frame.
  sender.Update();
  EXPECT_TRUE(sdk_.events.empty());
  ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(engine::LogLevel::Error)[0].find("yesterday-ish"), std::string::npos);
  EXPECT_EQ(Store().GetInt("rr-count"), 1);
}

TEST_F(RetentionTest, WrapperThatNeverStartsSendsNothing) {
  AdjustRetentionRateEventSender sender = Sender();
  // However many updates pass, waiting must not end in a send or a stored date.
  for (int frame = 0; frame < 100; ++frame) sender.Update();
  EXPECT_TRUE(sdk_.events.empty());
  EXPECT_FALSE(Store().HasKey("rr-date"));
}

TEST_F(RetentionTest, SenderWithoutWrapperOrKeysNeverActs) {
  // The wrapper is running, so the silence below comes from the missing keys or the missing
  // wrapper and not from waiting for a start.
  StartWrapper();
  AdjustRetentionRateEventSender noKeys = Sender({});
  AdjustRetentionRateEventSender noWrapper(nullptr, Keys(), [this] { return now_; });
  noKeys.Update();
  noWrapper.Update();
  EXPECT_TRUE(sdk_.events.empty());
}

TEST_F(RetentionTest, EmptyTokenIsHandedToTheSdkAsItIs) {
  StartWrapper();
  // A token that is present but empty is not skipped: it is sent and counted, and so takes up the
  // first place.
  AdjustRetentionRateEventSender sender = Sender({std::string(""), std::nullopt});
  sender.Update();
  EXPECT_EQ(sdk_.Tokens(), (std::vector<std::string>{""}));
  EXPECT_EQ(Store().GetInt("rr-count"), 1);
}

TEST(RetentionDate, InvariantFormatRoundTripsToTheSecond) {
  system_clock::time_point when = sys_days(year(1999) / 12 / 31) + hours(23) + minutes(59) + seconds(58);
  // The 999 milliseconds are cut off, not rounded; rounding would give 23:59:59.
  std::string text = AdjustRetentionRateEventSender::ConvertDateTimeToString(when + milliseconds(999));
  EXPECT_EQ(text, "12/31/1999 23:59:58");
  EXPECT_EQ(AdjustRetentionRateEventSender::ConvertStringToDateTime(text), when);
  // The whole text must match the one format and name a real date. A lenient parser could turn 30
  // February into 1 March and so change the measured gap.
  for (const char* bad : {"", "13/01/2024 00:00:00", "02/30/2024 00:00:00", "01/01/2024 24:00:00",
                          "01/01/2024 00:00:00 extra", "2024-01-01T00:00:00"})
    EXPECT_EQ(AdjustRetentionRateEventSender::ConvertStringToDateTime(bad), std::nullopt) << bad;
}

TEST_F(RetentionTest, AdjustRRSendsTheKeySetsFirstRetentionTokenThroughTheKitsWrapper) {
  kit_test::ScopedKeySets keys({kit_test::ScopedKeySets::Full()});
  engine::GameObject& kitObject = engine_.scene().CreateGameObject("Kit");
  auto& kitWrapper = kitObject.AddComponent<AdjustWrapper>();
  auto& kit = kitObject.AddComponent<Tovax::HyperCasual::CpiTestKit>();
  kit.adjust = &kitWrapper;
  AdjustRR& rr = engine_.scene().CreateGameObject("RR").AddComponent<AdjustRR>();
  // The kit and the clock are both set before the first frame, so the component already has them
  // when it starts.
  rr._cpiTestKit = &kit;
  rr.utcNow = [this] { return now_; };
  engine_.RunFrames(3);
  std::vector<std::string> tokens = sdk_.Tokens();
  // Counted instead of comparing the whole list, because the kit and its wrapper may send tokens
  // of their own in the same frames.
  EXPECT_EQ(std::count(tokens.begin(), tokens.end(), "tok-AdjustRR1"), 1);
  EXPECT_EQ(Store().GetString("rr-date"), "03/05/2024 06:07:08");
}

TEST_F(RetentionTest, AdjustRRWithoutKitWarnsAndSendsNothing) {
  StartWrapper();
  engine_.scene().CreateGameObject("RR").AddComponent<AdjustRR>();
  engine::LogCapture log;
  engine_.RunFrames(3);
  EXPECT_TRUE(sdk_.events.empty());
  // One warning over three frames: the missing kit is not reported again on each frame.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
