/*
 * Checks that queued items and state values survive in a file, by opening the same path again and
 * comparing what comes back. Each test gets its own temporary folder, so none sees another's file.
 * Closing one outbox and opening a second stands in for a restart of the program.
 */
#include "platform/attribution/outbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "attribution/temp_folder.h"
#include "platform/log/log.h"

namespace engine::attribution {
namespace {

class OutboxTest : public testing::Test {
 protected:
  attribution_test::TempFolder folder_;
  // folder_ must stay declared above this member, because its initializer calls folder_.File().
  std::string path_ = folder_.File("outbox.sqlite");
};

TEST_F(OutboxTest, KeepsItemsInTrackingOrderAcrossReopening) {
  {
    // The inner scope destroys this outbox before the file is opened again, so the later reads
    // come from disk.
    Outbox outbox(path_);
    ASSERT_TRUE(outbox.Add("event", R"({"n":1})"));
    ASSERT_TRUE(outbox.Add("ad_revenue", R"({"n":2})"));
    ASSERT_TRUE(outbox.Add("event", R"({"n":3})"));
  }
  Outbox reopened(path_);
  std::vector<OutboxItem> items = reopened.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].payload, R"({"n":1})");
  EXPECT_EQ(items[1].kind, "ad_revenue");
  EXPECT_EQ(items[2].payload, R"({"n":3})");
  EXPECT_LT(items[0].seq, items[1].seq);
  EXPECT_LT(items[1].seq, items[2].seq);
  EXPECT_GT(items[0].createdAtMs, 1'600'000'000'000);
  std::set<std::string> ids{items[0].id, items[1].id, items[2].id};
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(items[0].id.size(), 36u);
}

TEST_F(OutboxTest, RemovedItemsLeaveAndTheirSequenceIsNeverGivenAgain) {
  Outbox outbox(path_);
  auto first = outbox.Add("event", "{}");
  auto second = outbox.Add("event", "{}");
  ASSERT_TRUE(first && second);
  // The newest item goes first, so the highest sequence still stored falls back to the first
  // one's. LastSequence() must nevertheless keep reporting the second one's, even with the outbox
  // empty.
  EXPECT_TRUE(outbox.Remove(second->seq));
  EXPECT_EQ(outbox.Oldest()->seq, first->seq);
  EXPECT_TRUE(outbox.Remove(first->seq));
  EXPECT_FALSE(outbox.Oldest());
  EXPECT_EQ(outbox.Count(), 0);
  EXPECT_EQ(outbox.LastSequence(), second->seq);
  EXPECT_GT(outbox.Add("event", "{}")->seq, second->seq);
}

TEST_F(OutboxTest, DroppedItemsLeaveAndAreCountedOnceEachAcrossReopening) {
  std::optional<OutboxItem> first, second, third;
  {
    Outbox outbox(path_);
    first = outbox.Add("event", "{}");
    second = outbox.Add("ad_revenue", "{}");
    third = outbox.Add("event", "{}");
    ASSERT_TRUE(first && second && third);
    // Before the first drop the count is absent, not "0".
    EXPECT_FALSE(outbox.ReadState(Outbox::kRefusedCountKey));
    EXPECT_TRUE(outbox.Drop(*second, 422));
    EXPECT_TRUE(outbox.Drop(*second, 422));  // already gone: not counted again
  }
  Outbox outbox(path_);
  EXPECT_EQ(outbox.ReadState(Outbox::kRefusedCountKey), "1");
  EXPECT_EQ(outbox.Oldest()->seq, first->seq);
  // The count goes on from the stored 1 after reopening, and the last-refused text describes the
  // latest drop, even though this item is older than the one dropped before.
  EXPECT_TRUE(outbox.Drop(*first, 401));
  EXPECT_EQ(outbox.ReadState(Outbox::kRefusedCountKey), "2");
  EXPECT_EQ(outbox.ReadState(Outbox::kLastRefusedKey),
            "#" + std::to_string(first->seq) + " event " + first->id + " HTTP 401");
  std::vector<OutboxItem> left = outbox.Items();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].id, third->id);
}

TEST_F(OutboxTest, StateValuesAreReplaced) {
  Outbox outbox(path_);
  EXPECT_FALSE(outbox.ReadState("tracking_authorization"));
  outbox.WriteState("tracking_authorization", "0");
  outbox.WriteState("tracking_authorization", "3");
  EXPECT_EQ(Outbox(path_).ReadState("tracking_authorization"), "3");
}

TEST_F(OutboxTest, UnreadableFileIsKeptAsideAndANewOutboxStarts) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // outbox opens the file.
  std::ofstream(path_) << "this is not a database, just some text that fills a page or so";
  // Capturing starts before the outbox is constructed, so that a warning logged while opening is
  // caught.
  LogCapture log;
  Outbox outbox(path_);
  ASSERT_TRUE(outbox.ok());
  EXPECT_TRUE(outbox.Add("event", "{}"));
  std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings.back().find(path_ + ": not a usable attribution outbox"), std::string::npos)
      << warnings.back();
  int kept = 0;
  // Matching by prefix leaves the rest of the kept file's name open, and the new outbox.sqlite
  // does not match.
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
    kept += entry.path().filename().string().find("outbox.sqlite.bad-") == 0;
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace engine::attribution
