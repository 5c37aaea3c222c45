// Tracks numbered events through the attribution SDK, as a game would, for delivery tests and for trying
// a collector by hand. Each event carries the callback parameter "n", equal to the outbox sequence
// number its item gets, so a collector's store can be checked for gaps, repeats and order.
//
//   attribution_feeder --data-dir DIR --collector http://127.0.0.1:8787/items --events 100 --interval-ms 5
//   attribution_feeder --data-dir DIR --collector URL --drain-seconds 20   (deliver what is waiting, then
//   exit)
#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "platform/attribution/attribution_client.h"
#include "platform/attribution/collector_address.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"

int main(int argc, char** argv) {
  std::string dataDir;
  std::optional<std::string> collector;
  long long events = 0;
  int intervalMs = 5;
  int drainSeconds = 0;
  int initialDelayMs = 500;
  int maximumDelayMs = 60'000;
  CLI::App app{"Tracks numbered events through the attribution SDK"};
  app.add_option("--data-dir", dataDir, "data folder holding the outbox and the key-value store")->required();
  app.add_option("--collector", collector, "collector address (none: items stay in the outbox)");
  app.add_option("--events", events, "number of events to track")->check(CLI::NonNegativeNumber);
  app.add_option("--interval-ms", intervalMs, "pause between two events")->check(CLI::NonNegativeNumber);
  app.add_option("--drain-seconds", drainSeconds, "afterwards wait up to this long for the outbox to empty")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--initial-delay-ms", initialDelayMs, "first retry delay")->check(CLI::PositiveNumber);
  app.add_option("--maximum-delay-ms", maximumDelayMs, "longest retry delay")->check(CLI::PositiveNumber);
  CLI11_PARSE(app, argc, argv);

  engine::DataFolder::Set(dataDir);
  engine::attribution::CollectorAddress::SetDefault(collector);
  engine::attribution::AttributionClient client(engine::attribution::AttributionClient::DefaultOutboxPath(),
                                                engine::KeyValueStore::Default());
  engine::attribution::AttributionConfig config("feederapptok", engine::attribution::Environment::Sandbox);
  config.retry.initialDelay = std::chrono::milliseconds(initialDelayMs);
  config.retry.maximumDelay = std::chrono::milliseconds(maximumDelayMs);
  config.retry.requestTimeout = std::chrono::milliseconds(5000);
  client.Start(config);

  for (long long i = 0; i < events; ++i) {
    engine::attribution::AttributionEvent event("feed01");
    event.AddCallbackParameter("n", std::to_string(client.outbox().LastSequence() + 1));
    client.TrackEvent(event);
    if (intervalMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
  }
  if (drainSeconds > 0) {
    bool drained = client.WaitUntilDelivered(std::chrono::seconds(drainSeconds));
    std::cout << (drained ? "drained" : "still waiting: ")
              << (drained ? "" : std::to_string(client.PendingCount())) << std::endl;
    return drained ? 0 : 1;
  }
  return 0;
}
