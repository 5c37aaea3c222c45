/*
 * Checks how an attribution client stores what is tracked and delivers it to a collector. Calls
 * such as Start, TrackEvent and TrackAdRevenue put items into an outbox file, in order; with a
 * usable collector the client posts them one after another, repeats an item after a passing
 * failure and drops it after a refusal for good. The first fixture works without a usable
 * collector and inspects the outbox; DeliveryTest adds a loopback HTTP server whose handler
 * answers from a script and records the posts. An attribution in an answer reaches the callback
 * when Pump is called.
 */
#include "platform/attribution/attribution_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "attribution/loopback_server.h"
#include "attribution/temp_folder.h"
#include "platform/attribution/collector_address.h"
#include "platform/attribution/device_id.h"
#include "platform/attribution/outbox_listing.h"
#include "platform/log/log.h"
#include "platform/storage/data_folder.h"

namespace engine::attribution {
namespace {

using Json = nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kAppToken = "apptok123456";

class AttributionClientTest : public testing::Test {
 protected:
  // Clears the process-wide default address, so a config without a collectorUrl really has no
  // collector, whatever ran before.
  void SetUp() override { CollectorAddress::SetDefault(std::nullopt); }

  AttributionConfig Config(std::optional<std::string> collector) {
    AttributionConfig config(kAppToken, Environment::Production);
    config.collectorUrl = std::move(collector);
    // Short delays keep the retries of a test far inside its 10 s wait: even six waits at the 50
    // ms maximum take 300 ms.
    config.retry.initialDelay = 10ms;
    config.retry.maximumDelay = 50ms;
    config.retry.requestTimeout = 2000ms;
    return config;
  }

  std::vector<Json> Payloads(Outbox& outbox) {
    std::vector<Json> payloads;
    for (const OutboxItem& item : outbox.Items()) payloads.push_back(Json::parse(item.payload));
    return payloads;
  }

  // Declared first because the two members below take their paths from it; members are destroyed
  // in reverse, so the folder outlives the open store.
  attribution_test::TempFolder folder_;
  KeyValueStore store_{folder_.File("prefs.sqlite")};
  std::string outboxPath_ = folder_.File("outbox.sqlite");
};

TEST_F(AttributionClientTest, WithoutCollectorItemsStayInTheOutboxInOrder) {
  AttributionClient client(outboxPath_, store_);
  AttributionConfig config = Config(std::nullopt);
  config.SetNeedsCost(true);
  // Start itself stores a session item, which is why three items are expected after one event and
  // one revenue.
  client.Start(config);
  AttributionEvent event("abc123");
  event.AddCallbackParameter("event_name", "qz_first_open");
  event.AddCallbackParameter("adid", client.GetAdid());
  event.AddCallbackParameter("a", "1");
  event.SetRevenue(0.99, "JPY");
  client.TrackEvent(event);
  AdRevenue revenue("applovin_max_sdk");
  revenue.SetRevenue(0.0123, "USD");
  revenue.SetAdRevenueNetwork("net");
  revenue.SetAdRevenueUnit("unit");
  revenue.SetAdRevenuePlacement("place");
  client.TrackAdRevenue(revenue);

  EXPECT_FALSE(client.delivering());
  std::vector<OutboxItem> items = client.outbox().Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].kind, "session");
  EXPECT_EQ(items[1].kind, "event");
  EXPECT_EQ(items[2].kind, "ad_revenue");
  std::vector<Json> payloads = Payloads(client.outbox());
  EXPECT_EQ(payloads[0]["needs_cost"], true);
  EXPECT_EQ(payloads[0]["environment"], "production");
  EXPECT_EQ(payloads[1]["token"], "abc123");
  // An array of pairs and not an object: JSON arrays compare by position, so this also fixes that
  // parameters keep the order they were added in, with `a` after `event_name`.
  Json expectedParameters = Json::parse(R"([{"key":"event_name","value":"qz_first_open"},
      {"key":"adid","value":")" + client.GetAdid() +
                                        R"("},{"key":"a","value":"1"}])");
  EXPECT_EQ(payloads[1]["callback_params"], expectedParameters);
  EXPECT_EQ(payloads[1]["revenue"], Json::parse(R"({"amount":0.99,"currency":"JPY"})"));
  EXPECT_EQ(payloads[2]["source"], "applovin_max_sdk");
  EXPECT_EQ(payloads[2]["network"], "net");
  EXPECT_EQ(payloads[2]["ad_unit"], "unit");
  EXPECT_EQ(payloads[2]["placement"], "place");
  // The app token is kept out of the stored payloads; a delivered body carries it in a field of
  // its own beside the payload.
  for (const OutboxItem& item : items) EXPECT_EQ(item.payload.find(kAppToken), std::string::npos);
}

TEST_F(AttributionClientTest, EventWithoutTokenIsRefusedAndNotStored) {
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(std::nullopt));
  LogCapture log;
  client.TrackEvent(AttributionEvent(""));
  EXPECT_EQ(client.PendingCount(), 1);  // the session record only
  EXPECT_TRUE(log.Contains("without a token"));
}

TEST_F(AttributionClientTest, DeviceIdIsGeneratedOnceAndKept) {
  // A temporary client ends with the statement, so the second one can know the id only from the
  // store they share.
  std::string first = AttributionClient(outboxPath_, store_).GetAdid();
  std::string second = AttributionClient(outboxPath_, store_).GetAdid();
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first, second);
  EXPECT_EQ(store_.GetString(DeviceId::kStoreKey), first);
}

TEST_F(AttributionClientTest, TrackingAuthorizationIsReportedOnlyWhenItChanges) {
  TrackingAuthorization status = TrackingAuthorization::NotDetermined;
  AttributionClient client(outboxPath_, store_, [&] { return status; });
  // The first check reports NotDetermined as 0, since nothing was reported before; the second sees
  // the same status and adds nothing; Denied then adds the 2. Three checks make two payloads.
  client.CheckForNewAttStatus();
  client.CheckForNewAttStatus();
  status = TrackingAuthorization::Denied;
  client.CheckForNewAttStatus();
  std::vector<Json> payloads = Payloads(client.outbox());
  ASSERT_EQ(payloads.size(), 2u);
  EXPECT_EQ(payloads[0]["status"], 0);
  EXPECT_EQ(payloads[1]["status"], 2);
}

TEST_F(AttributionClientTest, SecondStartIsIgnored) {
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(std::nullopt));
  // Opened after the first Start, so the message found below must come from the second.
  LogCapture log;
  client.Start(Config(std::nullopt));
  EXPECT_EQ(client.PendingCount(), 1);
  EXPECT_TRUE(log.Contains("already started"));
}

TEST_F(AttributionClientTest, PlainHttpToAnotherMachineIsRefusedAndNothingIsSent) {
  AttributionClient client(outboxPath_, store_);
  LogCapture log;
  client.Start(Config("http://192.0.2.10:8787/items"));
  // The refusal stops the sending, not the storing: the session and this event both wait in the
  // outbox, and one error is logged for the two.
  client.TrackEvent(AttributionEvent("abc123"));
  EXPECT_FALSE(client.delivering());
  EXPECT_EQ(client.PendingCount(), 2);
  std::vector<std::string> errors = log.Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("http://192.0.2.10:8787/items"), std::string::npos);
  EXPECT_NE(errors[0].find("loopback"), std::string::npos);
}

TEST_F(AttributionClientTest, ListingShowsEveryWaitingItemWithoutTheAppToken) {
  {
    AttributionClient client(outboxPath_, store_);
    client.Start(Config(std::nullopt));
    client.TrackEvent(AttributionEvent("abc123"));
  }
  std::ostringstream out, errors;
  EXPECT_EQ(PrintOutbox(out, errors, outboxPath_), 0);
  std::string text = out.str();
  EXPECT_NE(text.find("2 items waiting"), std::string::npos);
  EXPECT_NE(text.find("#1 "), std::string::npos);
  EXPECT_NE(text.find(" session "), std::string::npos);
  EXPECT_NE(text.find("#2 "), std::string::npos);
  EXPECT_NE(text.find("\"token\":\"abc123\""), std::string::npos);
  EXPECT_EQ(text.find(kAppToken), std::string::npos);
}

TEST_F(AttributionClientTest, ListingOfAnUnreadableOutboxNamesItAndLeavesItAlone) {
  { std::ofstream(outboxPath_) << "not a database, only some text standing in for a broken file"; }
  std::ostringstream out, errors;
  EXPECT_EQ(PrintOutbox(out, errors, outboxPath_), 2);
  EXPECT_NE(errors.str().find(outboxPath_), std::string::npos);
  std::ifstream kept(outboxPath_);
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  // rfind from position 0 tests for a prefix: the file still begins with the old text, so it was
  // not replaced by a new database.
  EXPECT_EQ(text.rfind("not a database", 0), 0u);
}

// --- delivery to a collector on loopback (real threads and sockets, waits bounded by timeouts) ---

struct Posted {
  std::string id;
  std::int64_t seq;
  // Steady clock, because a test measures the gap between two posts and a wall clock could be set
  // in between.
  std::chrono::steady_clock::time_point at;
};

class DeliveryTest : public AttributionClientTest {
 protected:
  // Answers from `script` in turn (then 200); records every post.
  attribution_test::LoopbackServer::Handler Scripted(std::vector<std::pair<int, std::string>> script) {
    // The handler runs on the server's thread after this function has returned, so the script is
    // captured by value and the shared members are used under the lock.
    return [this, script](const httplib::Request& request, httplib::Response& response) {
      Json body = Json::parse(request.body);
      std::lock_guard lock(mutex_);
      posted_.push_back({body["id"], body["seq"], std::chrono::steady_clock::now()});
      // Counted after the push, so the first post has turn 0. With a script of one entry the
      // second post has turn 1 and gets 200.
      std::size_t turn = posted_.size() - 1;
      response.status = turn < script.size() ? script[turn].first : 200;
      if (turn < script.size() && !script[turn].second.empty())
        response.set_header("Retry-After", script[turn].second);
      response.set_content(answer_, "application/json");
    };
  }

  // Answers the n-th post of the item with sequence number s with answers[s][n] (then 200).
  attribution_test::LoopbackServer::Handler PerItem(std::map<std::int64_t, std::vector<int>> answers) {
    return [this, answers](const httplib::Request& request, httplib::Response& response) {
      Json body = Json::parse(request.body);
      std::lock_guard lock(mutex_);
      std::int64_t seq = body["seq"];
      // Counted before this post is added, so the first try reads index 0. For an item scripted as
      // 503, 429 the second try finds one earlier post and gets 429, the third gets 200.
      auto earlier = static_cast<std::size_t>(
          std::count_if(posted_.begin(), posted_.end(), [&](const Posted& p) { return p.seq == seq; }));
      posted_.push_back({body["id"], seq, std::chrono::steady_clock::now()});
      auto script = answers.find(seq);
      response.status =
          script != answers.end() && earlier < script->second.size() ? script->second[earlier] : 200;
      response.set_content(answer_, "application/json");
    };
  }

  std::vector<Posted> posted() {
    std::lock_guard lock(mutex_);
    return posted_;
  }

  std::vector<std::int64_t> postedSeqs() {
    std::vector<std::int64_t> seqs;
    for (const Posted& post : posted()) seqs.push_back(post.seq);
    return seqs;
  }

  std::string Listing(const std::string& path) {
    std::ostringstream out, errors;
    EXPECT_EQ(PrintOutbox(out, errors, path), 0) << errors.str();
    return out.str();
  }

  std::mutex mutex_;
  std::vector<Posted> posted_;
  // A test that needs another answer sets it before it starts the server, since the handler reads
  // it on another thread.
  std::string answer_ = R"({"status":"stored"})";
};

TEST_F(DeliveryTest, DeliversInOrderAndEmptiesTheOutbox) {
  attribution_test::LoopbackServer server(Scripted({}));
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(server.url()));
  for (int i = 0; i < 20; ++i) client.TrackEvent(AttributionEvent("abc123"));
  ASSERT_TRUE(client.WaitUntilDelivered(10s));
  EXPECT_EQ(client.PendingCount(), 0);
  std::vector<Posted> sent = posted();
  ASSERT_EQ(sent.size(), 21u);
  for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i].seq, static_cast<std::int64_t>(i + 1));
  Json first = Json::parse(server.bodies()[1]);
  EXPECT_EQ(first["kind"], "event");
  EXPECT_EQ(first["app_token"], kAppToken);
  EXPECT_EQ(first["environment"], "production");
  EXPECT_EQ(first["payload"]["token"], "abc123");
  EXPECT_EQ(first["payload"]["device_id"], client.GetAdid());
}

TEST_F(DeliveryTest, RefusedItemIsRetriedUntilAcceptedAndNeverAfterwards) {
  // The script is used up across both items: 500, 429, 408, 503 and 200 go to the session, 302 and
  // 502 to the event, whose third post is past the end and gets 200.
  attribution_test::LoopbackServer server(
      Scripted({{500, ""}, {429, ""}, {408, ""}, {503, ""}, {200, ""}, {302, ""}, {502, ""}}));
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(server.url()));
  client.TrackEvent(AttributionEvent("abc123"));
  ASSERT_TRUE(client.WaitUntilDelivered(10s));
  std::vector<Posted> sent = posted();
  // session: four passing refusals, accepted; event: two passing refusals, accepted.
  ASSERT_EQ(sent.size(), 8u);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(sent[i].id, sent[0].id);
  EXPECT_EQ(sent[5].seq, 2);
  EXPECT_NE(sent[5].id, sent[0].id);
  for (std::size_t i = 6; i < 8; ++i) EXPECT_EQ(sent[i].id, sent[5].id);
  EXPECT_EQ(Listing(outboxPath_).find("refused"), std::string::npos);
}

TEST_F(DeliveryTest, ItemRefusedForGoodIsDroppedAndTheItemsBehindItAreDeliveredInOrder) {
  for (int status : {400, 401, 403, 404, 410, 413, 422}) {
    SCOPED_TRACE("HTTP " + std::to_string(status));
    {
      std::lock_guard lock(mutex_);
      // PerItem counts earlier posts from this list, so entries of the previous status would shift
      // its answers.
      posted_.clear();
    }
    // A new outbox for each status starts the numbering at 1 again and keeps the refused count at
    // 1.
    std::string path = folder_.File("outbox-" + std::to_string(status) + ".sqlite");
    LogCapture log;
    attribution_test::LoopbackServer server(PerItem({{3, {status}}}));
    AttributionClient client(path, store_);
    client.Start(Config(server.url()));
    for (int i = 0; i < 5; ++i) {
      AttributionEvent event("sec123");
      event.AddCallbackParameter("n", "private-value");
      client.TrackEvent(event);
    }
    ASSERT_TRUE(client.WaitUntilDelivered(10s));
    EXPECT_EQ(client.PendingCount(), 0);
    std::vector<Posted> sent = posted();
    EXPECT_EQ(postedSeqs(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));  // each once, in order
    ASSERT_EQ(sent.size(), 6u);
    const std::string refusedId = sent[2].id;

    std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("event item #3 " + refusedId), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("HTTP " + std::to_string(status)), std::string::npos) << warnings[0];
    EXPECT_EQ(log.Count(refusedId), 1);
    for (const char* secret : {kAppToken, "sec123", "private-value"})
      EXPECT_EQ(log.Count(secret), 0) << secret;

    std::string listing = Listing(path);
    EXPECT_NE(listing.find("0 items waiting"), std::string::npos) << listing;
    EXPECT_NE(listing.find("1 item refused"), std::string::npos) << listing;
    EXPECT_NE(listing.find("#3 event " + refusedId + " HTTP " + std::to_string(status)), std::string::npos)
        << listing;
  }
}

TEST_F(DeliveryTest, PassingFailuresBeforeARefusalForGoodAreRetriedThenTheItemIsDropped) {
  // Item 2 is posted four times, three passing failures and then 404; item 4 twice, 500 and then
  // 403. With one post each for 1, 3 and 5 that makes the nine expected below.
  attribution_test::LoopbackServer server(PerItem({{2, {503, 429, 408, 404}}, {4, {500, 403}}}));
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(server.url()));
  for (int i = 0; i < 4; ++i) client.TrackEvent(AttributionEvent("abc123"));
  ASSERT_TRUE(client.WaitUntilDelivered(10s));
  EXPECT_EQ(client.PendingCount(), 0);
  EXPECT_EQ(postedSeqs(), (std::vector<std::int64_t>{1, 2, 2, 2, 2, 3, 4, 4, 5}));
  std::string listing = Listing(outboxPath_);
  EXPECT_NE(listing.find("2 items refused"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" HTTP 403"), std::string::npos) << listing;  // the last one
}

TEST_F(DeliveryTest, RetryAfterIsHonoured) {
  attribution_test::LoopbackServer server(Scripted({{503, "1"}}));
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(server.url()));  // backoff alone would wait at most 10 ms
  ASSERT_TRUE(client.WaitUntilDelivered(10s));
  std::vector<Posted> sent = posted();
  ASSERT_EQ(sent.size(), 2u);
  // The header asks for 1 s; the limit of 990 ms leaves 10 ms for the difference between the
  // moments measured and the wait itself.
  EXPECT_GE(sent[1].at - sent[0].at, 990ms);
}

TEST_F(DeliveryTest, AttributionReachesTheCallbackOnlyThroughPumpOnTheCallingThread) {
  // Both the session and the event get this answer, so the same attribution arrives twice.
  answer_ = R"({"status":"stored","attribution":{"adid":"A1","network":"Organic","cost_amount":1.5}})";
  attribution_test::LoopbackServer server(Scripted({}));
  AttributionClient client(outboxPath_, store_);
  std::vector<AttributionData> received;
  std::thread::id callbackThread;
  AttributionConfig config = Config(server.url());
  config.SetAttributionChangedDelegate(
      [&](const AttributionData& a) {
        received.push_back(a);
        callbackThread = std::this_thread::get_id();
      },
      "AdjustWrapper");
  client.Start(config);
  client.TrackEvent(AttributionEvent("abc123"));
  ASSERT_TRUE(client.WaitUntilDelivered(10s));
  EXPECT_TRUE(received.empty());  // nothing runs until the frame pumps
  client.Pump();
  ASSERT_EQ(received.size(), 1u);  // the same attribution twice is one change
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(received[0].adid, "A1");
  EXPECT_EQ(received[0].network, "Organic");
  EXPECT_EQ(received[0].costAmount, 1.5);
  client.Pump();
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(DeliveryTest, ItemsLeftByAnEarlierRunAreDeliveredFirst) {
  {
    AttributionClient offline(outboxPath_, store_);
    offline.Start(Config(std::nullopt));
    offline.TrackEvent(AttributionEvent("old001"));
  }
  attribution_test::LoopbackServer server(Scripted({}));
  AttributionClient client(outboxPath_, store_);
  client.Start(Config(server.url()));
  client.TrackEvent(AttributionEvent("new001"));
  ASSERT_TRUE(client.WaitUntilDelivered(10s));
  std::vector<std::string> bodies = server.bodies();
  // The earlier run left a session and an event, and this run adds the same two, so the older
  // event is at index 1 and the new one at index 3.
  ASSERT_EQ(bodies.size(), 4u);
  EXPECT_EQ(Json::parse(bodies[1])["payload"]["token"], "old001");
  EXPECT_EQ(Json::parse(bodies[3])["payload"]["token"], "new001");
}

TEST_F(DeliveryTest, ClosingTheDefaultClientGivesTheSenderItsGraceToDeliver) {
  attribution_test::LoopbackServer server(Scripted({}));
  // The default client and store are shared by the whole process, so they are pointed at the
  // temporary folder: set the folder first, then drop any store opened elsewhere.
  DataFolder::Set(folder_.path());
  KeyValueStore::ResetDefault();
  AttributionSdk::Current().Start(Config(server.url()));
  for (int i = 0; i < 30; ++i) AttributionSdk::Current().TrackEvent(AttributionEvent("abc123"));
  // There is no WaitUntilDelivered here, so the 31 items (a session and 30 events) must go out
  // within the grace of up to 5 s given on closing.
  AttributionSdk::ResetDefault(5s);
  KeyValueStore::ResetDefault();
  DataFolder::Set("");
  EXPECT_EQ(posted().size(), 31u);
  EXPECT_EQ(Outbox(folder_.File("attribution_outbox.sqlite")).Count(), 0);
}

TEST_F(DeliveryTest, NothingSecretReachesTheLog) {
  attribution_test::LoopbackServer server(Scripted({{500, ""}, {500, ""}, {500, ""}, {500, ""}}));
  LogCapture log;
  {
    AttributionClient client(outboxPath_, store_);
    // substr(7) cuts off the scheme prefix of seven characters, so that a user name and password
    // can be put in front of the host.
    client.Start(Config("http://user:pass@" + server.url().substr(7)));
    AttributionEvent event("sec123");
    event.AddCallbackParameter("adid", "private-value");
    client.TrackEvent(event);
    ASSERT_TRUE(client.WaitUntilDelivered(10s));
  }
  // The client is gone by now, so its sender adds no more lines; an empty log would let the checks
  // below pass without proving anything.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_TRUE(log.Contains("failed (HTTP 500)"));
  for (const char* secret : {kAppToken, "sec123", "private-value", "pass"})
    EXPECT_EQ(log.Count(secret), 0) << secret;
}

}  // namespace
}  // namespace engine::attribution
