// Cost on the frame loop of tracking one attribution event: building the item and committing it to the
// durable outbox, alone and while the sender thread is delivering to a loopback collector.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "analytics/adjust_wrapper.h"
#include "platform/attribution/attribution_client.h"
#include "platform/attribution/collector_address.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/storage/key_value_store.h"

namespace {

using namespace engine::attribution;

// Times event tracking against a client whose files lie in a fresh temporary folder. TrackEvents
// holds the set-up shared by two benchmarks, which differ in whether a collector URL is
// configured; the third goes through the game's wrapper, with the client installed as the current
// one of AttributionSdk. The folder is declared before the store and the client, so it is
// destroyed after them and their files are removed last.
class BenchFolder {
 public:
  BenchFolder() {
    // mkdtemp writes the chosen name over the XXXXXX, so the pattern has to be a writable string,
    // not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "attribution-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : ".";
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

AttributionEvent TypicalEvent() {
  AttributionEvent event("abc123");
  event.AddCallbackParameter("event_name", "level_end");
  event.AddCallbackParameter("adid", "9032cddd-5350-4640-91a1-97d0b8fb46e8");
  event.AddCallbackParameter("level_index", "4");
  event.AddCallbackParameter("total_play_time", "123.456000000000003070");
  return event;
}

// The event is built once and tracked again in each iteration, so its construction stays outside
// the timing. With nullopt the config gets no collector URL.
void TrackEvents(benchmark::State& state, std::optional<std::string> collector) {
  BenchFolder folder;
  engine::KeyValueStore store(folder.File("prefs.sqlite"));
  AttributionClient client(folder.File("outbox.sqlite"), store);
  AttributionConfig config("apptok123456", Environment::Production);
  config.collectorUrl = std::move(collector);
  client.Start(config);
  AttributionEvent event = TypicalEvent();
  for (auto _ : state) client.TrackEvent(event);
  state.SetItemsProcessed(state.iterations());
}

void BM_TrackEvent(benchmark::State& state) {
  TrackEvents(state, std::nullopt);
}
BENCHMARK(BM_TrackEvent)->Unit(benchmark::kMicrosecond);

void BM_TrackEventWhileDelivering(benchmark::State& state) {
  httplib::Server server;
  server.set_tcp_nodelay(true);
  server.Post("/items", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(R"({"status":"stored"})", "application/json");
  });
  // Binding comes before the thread starts, because the port number is needed for the URL passed
  // to TrackEvents.
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread listener([&] { server.listen_after_bind(); });
  TrackEvents(state, "http://127.0.0.1:" + std::to_string(port) + "/items");
  // TrackEvents has returned, so its client is already destroyed. Stopping the server makes
  // listen_after_bind return, without which the join would wait forever.
  server.stop();
  listener.join();
}
BENCHMARK(BM_TrackEventWhileDelivering)->Unit(benchmark::kMicrosecond);

// The game's path: a house falls and the wrapper reports the stage clear (key lookup, event, outbox).
void BM_WrapperSendClearStage(benchmark::State& state) {
  BenchFolder folder;
  engine::KeyValueStore store(folder.File("prefs.sqlite"));
  AttributionClient client(folder.File("outbox.sqlite"), store);
  AttributionSdk::SetCurrent(&client);
  {
    // The inner scope destroys the engine and its wrapper while the client is still installed; the
    // pointer is cleared afterwards, before the client itself goes.
    engine::Engine engine;
    auto& wrapper =
        engine.scene().CreateGameObject("CpiKit").AddComponent<Tovax::HyperCasual::AdjustWrapper>();
    wrapper.ManualStart();
    for (auto _ : state) wrapper.SendClearStage(1);
    state.SetItemsProcessed(state.iterations());
  }
  AttributionSdk::SetCurrent(nullptr);
}
BENCHMARK(BM_WrapperSendClearStage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
