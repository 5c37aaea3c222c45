// Whole runs of a scene carrying the kit as the village does (kit template, launcher, retention sender),
// on the real attribution SDK with no collector: what a run leaves in the outbox.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "analytics/ad_keys.h"
#include "analytics/cpi_test_kit.h"
#include "analytics/kit_test_support.h"
#include "platform/attribution/attribution_client.h"
#include "platform/attribution/collector_address.h"
#include "platform/attribution/outbox_listing.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"

namespace {

using engine::attribution::AttributionClient;
using engine::attribution::AttributionSdk;

class HeadlessRunTest : public testing::Test {
 protected:
  HeadlessRunTest() {
    // With no collector nothing can be delivered, so what a run tracks stays in the outbox to be
    // counted. The address is cleared before the reset, so the next SDK finds none.
    engine::attribution::CollectorAddress::SetDefault(std::nullopt);
    AttributionSdk::ResetDefault();
  }
  ~HeadlessRunTest() override { AttributionSdk::ResetDefault(); }

  // One run of the application for `seconds` of headless frames.
  void Run(double seconds) {
    {
      // The inner block destroys the engine before the SDK is reset, so components shut down while
      // the SDK they use still exists.
      engine::Engine engine;
      engine::SceneLoader::LoadScene(engine, std::string(VILLAGE_FIXTURES_DIR) + "/analytics/kit_scene.json");
      engine.RunSeconds(seconds);
    }
    // Gives the next Run() a new SDK, as a new process would have. A second run therefore adds a
    // "session" item of its own.
    AttributionSdk::ResetDefault();
  }

  // Each waiting item as "kind" or "event:<token>".
  std::vector<std::string> Outbox() {
    // Opened by its path after the SDK has been reset, so this shows what a run left behind and
    // not what an SDK still holds in memory.
    engine::attribution::Outbox outbox(AttributionClient::DefaultOutboxPath());
    std::vector<std::string> items;
    for (const auto& item : outbox.Items()) {
      std::string entry = item.kind;
      if (item.kind == "event")
        entry += ":" + nlohmann::json::parse(item.payload)["token"].get<std::string>();
      items.push_back(entry);
    }
    return items;
  }

  kit_test::TempDataFolder folder_;
  // Expected tokens are read from this key set instead of being written out, so the tests follow a
  // change of token. Each token they dereference must be present.
  Tovax::AdKeysPrototype keys_;
};

TEST_F(HeadlessRunTest, FirstRunLeavesTheFirstRetentionEventAndOneEngagementEvent) {
  // Long enough for one engagement event and too short for a second.
  Run(35);
  EXPECT_EQ(Outbox(), (std::vector<std::string>{"session", "event:" + *keys_.AdjustRR1(),
                                                "event:" + *keys_.AdjustEngagementEventToken()}));
  std::ostringstream listing, errors;
  EXPECT_EQ(engine::attribution::PrintOutbox(listing, errors, AttributionClient::DefaultOutboxPath()), 0);
  EXPECT_NE(listing.str().find("3 items waiting"), std::string::npos);
}

TEST_F(HeadlessRunTest, SecondRunWithinEightHoursAddsNoRetentionEvent) {
  Run(35);
  // Follows the first run within moments of real time, far below eight hours, so it adds a session
  // and an engagement event while rr-count stays at 1.
  Run(35);
  EXPECT_EQ(Outbox(), (std::vector<std::string>{"session", "event:" + *keys_.AdjustRR1(),
                                                "event:" + *keys_.AdjustEngagementEventToken(), "session",
                                                "event:" + *keys_.AdjustEngagementEventToken()}));
  std::string record =
      engine::KeyValueStore::Default().GetString(Tovax::HyperCasual::CpiTestKit::playerPrefsSaveDataKey);
  ASSERT_FALSE(record.empty());
  EXPECT_EQ(engine::KeyValueStore::Default().GetInt("rr-count"), 1);
}

}  // namespace
