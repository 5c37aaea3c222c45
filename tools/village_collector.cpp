// A small attribution collector for tests and local use. Listens on loopback only, accepts the items
// the attribution SDK posts, and appends each new one (by item id) as one JSON line to the store file.
// It can be told to fail or delay a share of the requests, to refuse chosen items for good (by outbox
// sequence number, never storing them), and to answer with an install attribution.
//
//   village_collector --store items.jsonl [--port 8787] [--fail-percent 30] [--fail-status 429]
//                     [--lost-ack-percent 10] [--delay-ms 200] [--retry-after 2]
//                     [--refuse-seq 5 --refuse-seq 9] [--refuse-status 400]
//                     [--attribution-json '{"network":"Organic"}']
#include <httplib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Filled from the command line by main, then copied into the Collector. With the defaults the
// failure, lost-answer, delay and refusal paths are all off, so a well-formed item is simply
// stored.
struct Options {
  int port = 8787;
  std::string storePath;
  std::string path = "/items";
  int failPercent = 0;
  int failStatus = 503;
  std::vector<long long> refuseSeqs;
  int refuseStatus = 400;
  int lostAckPercent = 0;
  int delayMs = 0;
  // Negative means no Retry-After header at all; 0 is a real value and is sent as "0".
  int retryAfterSeconds = -1;
  std::string attributionJson;
  unsigned seed = 0;
};

// The received items: one JSON line each, every id at most once. A line torn by a crash is cut off
// at start, so the store always holds whole lines.
class ItemStore {
 public:
  explicit ItemStore(std::string path) : path_(std::move(path)) {}

  // Must succeed before Append, since it opens file_. A missing store file reads as empty text, so
  // nothing is cut or parsed and the fopen below creates it.
  bool Load(std::string& error) {
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Counts the bytes up to and including the last newline. If a 10-byte file has its last
    // newline at index 6, whole is 7 and the 3 bytes after it are cut; a file without any newline
    // is cut to nothing.
    std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    if (whole != text.size() && truncate(path_.c_str(), static_cast<off_t>(whole)) != 0 && !text.empty()) {
      error = "cannot cut the torn last line of " + path_;
      return false;
    }
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < whole) {
      std::size_t end = text.find('\n', start);
      ++lineNumber;
      Json item = Json::parse(text.substr(start, end - start), nullptr, false);
      // Damage before the last newline is not repaired: an empty line, broken JSON or a missing
      // text id stops the load and names the line.
      if (item.is_discarded() || !item.contains("id") || !item["id"].is_string()) {
        error = path_ + " line " + std::to_string(lineNumber) + ": not a stored item";
        return false;
      }
      ids_.insert(item["id"].get<std::string>());
      start = end + 1;
    }
    // Opened only after the cut, so the first appended item starts on a line of its own instead of
    // continuing a torn one.
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) error = "cannot open " + path_ + " for appending";
    return file_ != nullptr;
  }

  bool Has(const std::string& id) const { return ids_.count(id) > 0; }

  // The id is remembered only after the flush has succeeded. After a failed write Has still
  // returns false, so a resend of the item is tried again and not answered as a duplicate.
  bool Append(const std::string& id, const std::string& line) {
    if (std::fputs((line + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) return false;
    ids_.insert(id);
    return true;
  }

  std::size_t size() const { return ids_.size(); }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::unordered_set<std::string> ids_;
};

// Decides the answer to each posted item. The checks run in a fixed order: malformed, random
// failure, refused sequence number, storing, lost answer. The first two rejections and the refusal
// leave the store untouched.
class Collector {
 public:
  Collector(Options options, ItemStore& store)
      : options_(std::move(options)),
        store_(store),
        random_(options_.seed ? options_.seed : std::random_device{}()) {
    // This parse throws on bad JSON, so main checks the text first. Without the option
    // attribution_ stays null, and acceptances carry no attribution.
    if (!options_.attributionJson.empty()) attribution_ = Json::parse(options_.attributionJson);
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    // Sleeps before taking the lock, so delayed requests wait side by side and not one after
    // another.
    if (options_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
    Json item = Json::parse(request.body, nullptr, false);
    if (item.is_discarded() || !item.is_object() || !item.contains("id") || !item["id"].is_string()) {
      Answer(response, 400, Json{{"status", "rejected"}, {"reason", "an item needs a text \"id\""}});
      return;
    }
    std::string id = item["id"].get<std::string>();
    // The server runs handlers on several threads. Holding the lock from here on protects the
    // random generator and makes Has and Append one step, so two simultaneous posts of one id
    // cannot both be stored.
    std::lock_guard lock(mutex_);
    if (Roll(options_.failPercent)) {
      if (options_.retryAfterSeconds >= 0)
        response.set_header("Retry-After", std::to_string(options_.retryAfterSeconds));
      Answer(response, options_.failStatus, Json{{"status", "unavailable"}});
      return;
    }
    if (Refused(item)) {
      Answer(response, options_.refuseStatus, Json{{"status", "refused"}});
      return;
    }
    bool duplicate = store_.Has(id);
    if (!duplicate && !store_.Append(id, item.dump())) {
      Answer(response, 500, Json{{"status", "cannot store"}});
      return;
    }
    // Duplicates roll here too, so a resend can lose its answer again. Once the roll passes, the
    // sender gets 200 with "duplicate" and the store still has one line.
    if (Roll(options_.lostAckPercent)) {  // stored, but the sender is told otherwise
      Answer(response, 500, Json{{"status", "answer lost"}});
      return;
    }
    Json answer{{"status", duplicate ? "duplicate" : "stored"}};
    if (!attribution_.is_null()) answer["attribution"] = attribution_;
    Answer(response, 200, answer);
  }

 private:
  // An item whose seq is missing or not a JSON integer, such as the text "5", is never refused.
  bool Refused(const Json& item) const {
    if (!item.contains("seq") || !item["seq"].is_number_integer()) return false;
    long long seq = item["seq"].get<long long>();
    return std::find(options_.refuseSeqs.begin(), options_.refuseSeqs.end(), seq) !=
           options_.refuseSeqs.end();
  }

  // Draws 0 to 99: with 30, the values 0 to 29 hit; with 100, every draw does. Zero returns before
  // drawing, so a disabled option does not shift the sequence a fixed seed gives the other.
  bool Roll(int percent) {
    if (percent <= 0) return false;
    return std::uniform_int_distribution<int>(0, 99)(random_) < percent;
  }

  static void Answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
  }

  // Must stay declared before random_: members are initialised in declaration order, and the
  // generator's seed is read from options_.
  Options options_;
  // Not owned; the store in main is declared before the collector and so outlives it.
  ItemStore& store_;
  std::mutex mutex_;
  std::mt19937 random_;
  Json attribution_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{
      "Loopback attribution collector: stores posted items once each, can fail, delay or refuse requests",
      "village_collector"};
  app.add_option("--store", options.storePath, "JSON-lines file of received items (appended)")->required();
  app.add_option("--port", options.port, "loopback port (0: any free port)")->check(CLI::Range(0, 65535));
  app.add_option("--path", options.path, "request path items are posted to");
  app.add_option("--fail-percent", options.failPercent,
                 "share of requests refused (with --fail-status) before storing")
      ->check(CLI::Range(0, 100));
  app.add_option("--fail-status", options.failStatus, "status of those refusals: 503, 429, 408 ...")
      ->check(CLI::Range(100, 599));
  app.add_option("--refuse-seq", options.refuseSeqs,
                 "outbox sequence number of an item refused every time and never stored (repeatable)");
  app.add_option("--refuse-status", options.refuseStatus, "status of those refusals: 400, 410, 422 ...")
      ->check(CLI::Range(100, 599));
  app.add_option("--lost-ack-percent", options.lostAckPercent, "share of stored items answered with 500")
      ->check(CLI::Range(0, 100));
  app.add_option("--delay-ms", options.delayMs, "delay before every answer")->check(CLI::NonNegativeNumber);
  app.add_option("--retry-after", options.retryAfterSeconds, "Retry-After seconds sent with refusals");
  app.add_option("--attribution-json", options.attributionJson,
                 "attribution object sent with every acceptance");
  app.add_option("--seed", options.seed, "seed of the failure dice (0: random)");
  CLI11_PARSE(app, argc, argv);

  if (!options.attributionJson.empty() &&
      Json::parse(options.attributionJson, nullptr, false).is_discarded()) {
    std::cerr << "village_collector: --attribution-json is not valid JSON\n";
    return 2;
  }
  ItemStore store(options.storePath);
  std::string error;
  if (!store.Load(error)) {
    std::cerr << "village_collector: " << error << '\n';
    return 2;
  }
  Collector collector(options, store);
  httplib::Server server;
  server.set_tcp_nodelay(true);
  server.Post(options.path, [&](const httplib::Request& request, httplib::Response& response) {
    collector.Handle(request, response);
  });
  // Answers without going through the collector, so neither the delay nor the failure dice affect
  // it.
  server.Get("/health", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok", "text/plain");
  });
  // Both ways of binding end in one check: a failure leaves port at -1, and with port 0 the
  // variable takes the number the system picked.
  int port = options.port;
  if (port == 0) {
    port = server.bind_to_any_port("127.0.0.1");
  } else if (!server.bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    std::cerr << "village_collector: cannot listen on 127.0.0.1:" << options.port << '\n';
    return 1;
  }
  // Printed once the port is bound and flushed by endl, so a program that started this one with
  // port 0 can read the real port from the line.
  std::cout << "village_collector listening on http://127.0.0.1:" << port << options.path << " ("
            << store.size() << " items stored)" << std::endl;
  // Blocks while the server runs.
  return server.listen_after_bind() ? 0 : 1;
}
