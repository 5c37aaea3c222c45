// The whole delivery path across processes: a game-like feeder tracks events while a collector turns
// away 30 % of the requests (503, after its first restart 429), refuses two chosen items for good, loses
// some acknowledgements, and is itself killed and restarted; the feeder is killed several times while
// items are waiting. Afterwards the collector must hold every other tracked item exactly once, in
// tracking order, and the outbox must have dropped and counted the two. Real processes and sockets:
// waits are bounded by timeouts.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "attribution/child_process.h"
#include "attribution/temp_folder.h"
#include "platform/attribution/outbox.h"

namespace engine::attribution {
namespace {

using attribution_test::ChildProcess;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// Items the collector refuses for good, by sequence number: one early, one in the middle of the run.
const std::set<std::int64_t> kRefusedSeqs{7, 120};

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Polls `condition` until it holds or `timeout` passes.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class DeliveryUnderFailureTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"village_collector", "attribution_feeder"})
      ASSERT_TRUE(std::filesystem::exists(ChildProcess::BuildFolder() / tool))
          << tool << " is missing beside the test program; build the whole project first";
  }

  // `failStatus` answers the passing refusals: 503 at first, 429 once restarted.
  std::unique_ptr<ChildProcess> StartCollector(const std::string& failStatus = "503") {
    auto collector = std::make_unique<ChildProcess>(
        ChildProcess::BuildFolder() / "village_collector",
        std::vector<std::string>{"--store", storePath_, "--port", std::to_string(port_), "--fail-percent",
                                 "30", "--fail-status", failStatus, "--lost-ack-percent", "10",
                                 "--refuse-seq", "7", "--refuse-seq", "120", "--refuse-status", "410"},
        folder_.File("collector.log"));
    EXPECT_TRUE(Eventually(
        [&] {
          httplib::Client client("127.0.0.1", port_);
          client.set_connection_timeout(0, 200'000);
          auto answer = client.Get("/health");
          return answer && answer->status == 200;
        },
        5s))
        << "the collector did not come up; see " << folder_.File("collector.log");
    return collector;
  }

  std::unique_ptr<ChildProcess> StartFeeder(std::vector<std::string> extra) {
    std::vector<std::string> arguments{"--data-dir",         dataDir_, "--collector",        url_,
                                       "--initial-delay-ms", "5",      "--maximum-delay-ms", "80"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return std::make_unique<ChildProcess>(ChildProcess::BuildFolder() / "attribution_feeder", arguments,
                                          folder_.File("feeder.log"));
  }

  // Lets a feeder track `count` more items, then kills it while some are still waiting.
  void KillFeederWhilePending(std::int64_t count) {
    Outbox outbox(outboxPath_);
    std::int64_t target = outbox.LastSequence() + count;
    auto feeder = StartFeeder({"--events", "1000000", "--interval-ms", "1"});
    ASSERT_TRUE(Eventually([&] { return outbox.LastSequence() >= target && outbox.Count() > 0; }, 10s));
    feeder->Kill();
    ++kills_;
  }

  std::vector<Json> Stored() {
    std::vector<Json> items;
    std::ifstream in(storePath_);
    for (std::string line; std::getline(in, line);) items.push_back(Json::parse(line));
    return items;
  }

  attribution_test::TempFolder folder_;
  std::string dataDir_ = folder_.File("data");
  std::string outboxPath_ = dataDir_ + "/attribution_outbox.sqlite";
  std::string storePath_ = folder_.File("store.jsonl");
  int port_ = FreeLoopbackPort();
  std::string url_ = "http://127.0.0.1:" + std::to_string(port_) + "/items";
  int kills_ = 0;
};

TEST_F(DeliveryUnderFailureTest, EveryTrackedItemArrivesExactlyOnceInOrder) {
  std::filesystem::create_directories(dataDir_);
  auto collector = StartCollector("429");
  KillFeederWhilePending(40);
  KillFeederWhilePending(40);

  // The collector dies mid-run and comes back on the same port.
  {
    Outbox outbox(outboxPath_);
    std::int64_t target = outbox.LastSequence() + 60;
    auto feeder = StartFeeder({"--events", "1000000", "--interval-ms", "1"});
    ASSERT_TRUE(Eventually([&] { return outbox.LastSequence() >= target - 30; }, 10s));
    collector->Kill();
    ASSERT_TRUE(Eventually([&] { return outbox.LastSequence() >= target; }, 10s));
    collector = StartCollector("429");
    ASSERT_TRUE(Eventually([&] { return outbox.Count() > 0; }, 10s));
    feeder->Kill();
    ++kills_;
  }

  // A feeder tracks while no collector listens at all.
  collector->Kill();
  KillFeederWhilePending(40);
  collector = StartCollector("429");
  KillFeederWhilePending(40);

  auto drain = StartFeeder({"--events", "0", "--drain-seconds", "20"});
  ASSERT_EQ(drain->Wait(), 0) << "the outbox was not drained; see " << folder_.File("feeder.log");
  collector->Kill();

  Outbox outbox(outboxPath_);
  EXPECT_EQ(outbox.Count(), 0);
  EXPECT_EQ(outbox.ReadState(Outbox::kRefusedCountKey), std::to_string(kRefusedSeqs.size()));
  const std::int64_t tracked = outbox.LastSequence();
  EXPECT_GE(tracked, 200);
  EXPECT_EQ(kills_, 5);

  std::vector<std::int64_t> expected;
  for (std::int64_t seq = 1; seq <= tracked; ++seq)
    if (!kRefusedSeqs.count(seq)) expected.push_back(seq);
  std::vector<Json> stored = Stored();
  ASSERT_EQ(stored.size(), expected.size());
  std::set<std::string> ids;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const Json& item = stored[i];
    ASSERT_EQ(item["seq"], expected[i]) << "missing, out of order or repeated at line " << i + 1;
    ids.insert(item["id"].get<std::string>());
    if (item["kind"] == "event") {
      EXPECT_EQ(item["payload"]["callback_params"][0]["value"], std::to_string(expected[i]));
    }
  }
  EXPECT_EQ(ids.size(), stored.size());
}

}  // namespace
}  // namespace engine::attribution
