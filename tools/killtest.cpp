// killtest: plays the village headless on a scripted walk that pays, crafts and picks up, kills it
// with SIGKILL at random moments, and checks after every kill that nothing was torn or lost:
//  - worldData.txt and inventoryData.txt parse, with sane values, and were never kept aside as bad;
//  - the SQLite stores (prefs.sqlite, attribution_outbox.sqlite) pass PRAGMA integrity_check;
//  - paid progress never goes back: chunk prices never rise, craft progress and experience never
//    fall between one kill and the next (what the last completed save held stays);
//  - the next start exits 0 and leaves no temporary file behind.
// Exit 0 when every kill passed; 1 with the first failure otherwise. Figures go to stdout.
//
//   killtest --village build/dev/village --kills 1000
#include <CLI/CLI.hpp>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct Options {
  std::string village;
  int kills = 20;
  int maxDelayMs = 400;
  int episode = 8;
  unsigned seed = 1;
  std::string dataDir;
  bool keep = false;
};

// Progress as the disk holds it: what must never go back.
struct Progress {
  std::vector<long long> chunkPrices;
  std::vector<std::pair<long long, long long>> crafts;  // (step, price of the step)
  long long exp = 0;
  long long level = 1;
};

struct Figures {
  int kills = 0;
  int temporariesSeen = 0;  // temporary files present right after a kill
  long long paidUnits = 0;  // chunk and craft units paid over the whole run
  int craftSteps = 0;
  long long coinsPickedUp = 0;
};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// From the start up into the row of price boards, along it both ways (paying the first chunks), down
// through the plaza past the crop field and back, then a random walk with taps between some legs.
// Long enough to outlast any kill delay.
std::string WalkTimeline(std::mt19937& random) {
  Json events = Json::array();
  events.push_back({{"time", 0.2}, {"joystick", {0, 1}}});
  double time = 0.9;
  const std::pair<Json, double> route[] = {{{1, 0}, 3.0},     {{-1, 0}, 3.0}, {{-1, -0.6}, 2.5},
                                           {{0, -1}, 0.4},    {{1, 0.5}, 2.8}, {{0, 1}, 0.5}};
  for (int lap = 0; lap < 3; ++lap)
    for (const auto& [direction, seconds] : route) {
      events.push_back({{"time", time}, {"joystick", direction}});
      time += seconds;
    }
  std::uniform_real_distribution<double> leg(0.4, 1.6), axis(-1.0, 1.0);
  while (time < 900) {
    events.push_back({{"time", time}, {"joystick", {axis(random), axis(random)}}});
    time += leg(random);
    if (random() % 4 == 0) {
      events.push_back({{"time", time}, {"tap", {270, 480}}});
      time += 0.1;
    }
  }
  return Json{{"events", events}}.dump();
}

class KillTest {
 public:
  explicit KillTest(Options options) : options_(std::move(options)), random_(options_.seed) {}

  int Run() {
    if (!Prepare()) return 1;
    for (int kill = 1; kill <= options_.kills; ++kill) {
      // A fresh village every few kills, so that there is always something left to pay.
      if ((kill - 1) % options_.episode == 0) NewVillage();
      std::string failure = OneKill(kill);
      if (!failure.empty()) {
        std::fprintf(stderr, "killtest: kill %d: %s (data folder kept: %s)\n", kill, failure.c_str(),
                     data_.c_str());
        return 1;
      }
      figures_.kills = kill;
      if (kill % 100 == 0) Report(stdout);
    }
    Report(stdout);
    if (!options_.keep) {
      fs::remove_all(data_);
      fs::remove(timeline_);
    }
    return 0;
  }

 private:
  bool Prepare() {
    if (options_.dataDir.empty()) {
      std::string pattern = (fs::temp_directory_path() / "village-killtest-XXXXXX").string();
      if (!mkdtemp(pattern.data())) return false;
      data_ = pattern;
    } else {
      data_ = options_.dataDir;
      fs::remove_all(data_);
      fs::create_directories(data_);
    }
    timeline_ = data_.parent_path() / (data_.filename().string() + "-walk.json");
    return true;
  }

  // The world record goes; the inventory holds coins enough to pay for a long while. The SQLite
  // stores stay (they only grow).
  void NewVillage() {
    fs::remove(data_ / "worldData.txt");
    std::ofstream(data_ / "inventoryData.txt") << R"({"items":[{"cropType":0,"amount":100000}]})";
    previous_.reset();
    lastCoins_.reset();
  }

  void Report(FILE* out) const {
    std::fprintf(out,
                 "killtest: %d kills passed; temporary files left by a kill: %d (all removed by the next "
                 "start); units paid: %lld; craft steps built: %d; coin gains between kills: %lld\n",
                 figures_.kills, figures_.temporariesSeen, figures_.paidUnits, figures_.craftSteps,
                 figures_.coinsPickedUp);
    std::fflush(out);
  }

  // Runs the game; returns its pid (kill) or waits for it and returns its exit code in `code`.
  pid_t Start(const std::vector<std::string>& extra) {
    std::vector<std::string> arguments{options_.village, "--headless", "--quiet", "--data-dir", data_.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // a game never outlives the test
      std::vector<char*> argv;
      for (auto& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      // The game's own lines are not the test's business; errors show in village.log.
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    return child;
  }

  static int Wait(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }

  std::string OneKill(int kill) {
    std::ofstream(timeline_) << WalkTimeline(random_);
    pid_t game = Start({"--seconds", "100000", "--input", timeline_.string(), "--seed", std::to_string(kill)});
    std::uniform_int_distribution<int> delay(0, options_.maxDelayMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random_)));
    kill_(game);
    int code = Wait(game);
    if (code != 128 + SIGKILL && code != 0) return "the game ended by itself with " + std::to_string(code);

    figures_.temporariesSeen += static_cast<int>(Named(".tmp-").size());
    if (std::string problem = CheckFiles(); !problem.empty()) return problem;

    // The next start: exits 0, removes the temporaries, keeps nothing aside.
    int next = Wait(Start({"--frames", "1"}));
    if (next != 0) return "the next start exited " + std::to_string(next) + "; see " + (data_ / "village.log").string();
    if (auto left = Named(".tmp-"); !left.empty()) return "temporary file left after the next start: " + left[0];
    if (std::string problem = CheckFiles(); !problem.empty()) return "after the next start: " + problem;
    return "";
  }

  static void kill_(pid_t pid) { ::kill(pid, SIGKILL); }

  std::vector<std::string> Named(const std::string& fragment) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(data_))
      if (entry.path().filename().string().find(fragment) != std::string::npos)
        found.push_back(entry.path().filename().string());
    return found;
  }

  std::string CheckFiles() {
    if (auto bad = Named(".bad-"); !bad.empty()) return "a save was found unreadable and kept aside: " + bad[0];
    if (auto unreadable = Named(".unreadable-"); !unreadable.empty()) return "the outbox was kept aside: " + unreadable[0];
    for (const char* store : {"prefs.sqlite", "attribution_outbox.sqlite"})
      if (std::string problem = IntegrityOf(data_ / store); !problem.empty()) return problem;
    std::optional<Progress> now;
    if (std::string problem = ReadWorld(now); !problem.empty()) return problem;
    if (std::string problem = CheckInventory(); !problem.empty()) return problem;
    if (now && previous_) {
      if (std::string problem = CompareProgress(*previous_, *now); !problem.empty()) return problem;
    }
    if (now) previous_ = now;
    return "";
  }

  static std::string IntegrityOf(const fs::path& path) {
    if (!fs::exists(path)) return "";
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      result = path.string() + " cannot be opened: " + sqlite3_errmsg(db);
    } else {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
      std::string answer;
      if (statement && sqlite3_step(statement) == SQLITE_ROW)
        answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      else
        answer = sqlite3_errmsg(db);
      sqlite3_finalize(statement);
      if (answer != "ok") result = path.string() + " fails its integrity check: " + answer;
    }
    sqlite3_close(db);
    return result;
  }

  static bool Int(const Json& value, long long low, long long high) {
    return value.is_number_integer() && value.get<long long>() >= low && value.get<long long>() <= high;
  }

  std::string ReadWorld(std::optional<Progress>& progress) const {
    const fs::path path = data_ / "worldData.txt";
    if (!fs::exists(path)) return "";  // killed before the first save
    Json record = Json::parse(ReadText(path), nullptr, false);
    if (record.is_discarded() || !record.is_object()) return "worldData.txt does not parse";
    for (const char* key : {"chunkPrices", "craftTask", "houseHp"})
      if (!record.contains(key) || !record[key].is_array()) return std::string("worldData.txt: no list ") + key;
    Progress now;
    for (const Json& price : record["chunkPrices"]) {
      if (!Int(price, 0, 1000000)) return "worldData.txt: chunk price " + price.dump();
      now.chunkPrices.push_back(price.get<long long>());
    }
    for (const Json& craft : record["craftTask"]) {
      if (!craft.is_object() || !Int(craft.value("currentStep", Json()), 0, 1000) ||
          !Int(craft.value("initialResource", Json()), 0, 1000000))
        return "worldData.txt: craft entry " + craft.dump();
      now.crafts.emplace_back(craft["currentStep"].get<long long>(), craft["initialResource"].get<long long>());
    }
    for (const Json& hp : record["houseHp"])
      if (!Int(hp, 0, 1000000)) return "worldData.txt: house hit points " + hp.dump();
    if (!Int(record.value("level", Json()), 1, 10000)) return "worldData.txt: level " + record.value("level", Json()).dump();
    if (!Int(record.value("exp", Json()), 0, 1000000000)) return "worldData.txt: exp " + record.value("exp", Json()).dump();
    now.level = record["level"].get<long long>();
    now.exp = record["exp"].get<long long>();
    progress = now;
    return "";
  }

  std::string CheckInventory() {
    const fs::path path = data_ / "inventoryData.txt";
    if (!fs::exists(path)) return "inventoryData.txt is gone";
    Json inventory = Json::parse(ReadText(path), nullptr, false);
    if (inventory.is_discarded() || !inventory.is_object() || !inventory.contains("items") ||
        !inventory["items"].is_array())
      return "inventoryData.txt does not parse as an inventory";
    for (const Json& item : inventory["items"]) {
      if (!item.is_object() || !Int(item.value("cropType", Json()), 0, 4) ||
          !Int(item.value("amount", Json()), 0, 1000000000))
        return "inventoryData.txt: entry " + item.dump();
      if (item["cropType"] == 0) {
        long long coins = item["amount"].get<long long>();
        if (lastCoins_ && coins > *lastCoins_) figures_.coinsPickedUp += coins - *lastCoins_;
        lastCoins_ = coins;
      }
    }
    return "";
  }

  std::string CompareProgress(const Progress& before, const Progress& now) {
    if (now.chunkPrices.size() != before.chunkPrices.size() || now.crafts.size() != before.crafts.size())
      return "worldData.txt changed its shape";
    for (size_t i = 0; i < now.chunkPrices.size(); ++i) {
      if (now.chunkPrices[i] > before.chunkPrices[i])
        return "chunk " + std::to_string(i) + " price went back from " + std::to_string(before.chunkPrices[i]) +
               " to " + std::to_string(now.chunkPrices[i]) + ": a payment was lost";
      figures_.paidUnits += before.chunkPrices[i] - now.chunkPrices[i];
    }
    for (size_t k = 0; k < now.crafts.size(); ++k) {
      auto [stepBefore, priceBefore] = before.crafts[k];
      auto [stepNow, priceNow] = now.crafts[k];
      if (stepNow < stepBefore || (stepNow == stepBefore && priceNow > priceBefore))
        return "craft " + std::to_string(k) + " went back: a payment was lost";
      if (stepNow == stepBefore) figures_.paidUnits += priceBefore - priceNow;
      figures_.craftSteps += static_cast<int>(stepNow - stepBefore);
    }
    if (now.exp < before.exp) return "experience went back from " + std::to_string(before.exp) + " to " + std::to_string(now.exp);
    if (now.level < before.level) return "the level went back";
    return "";
  }

  Options options_;
  std::mt19937 random_;
  fs::path data_;
  fs::path timeline_;
  std::optional<Progress> previous_;
  std::optional<long long> lastCoins_;
  Figures figures_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"killtest: SIGKILLs a headless village at random moments and checks its saves after each kill"};
  Options options;
  cli.add_option("--village", options.village, "the village executable")->required()->check(CLI::ExistingFile);
  cli.add_option("--kills", options.kills, "how many kills (default 20)")->check(CLI::PositiveNumber);
  cli.add_option("--max-delay-ms", options.maxDelayMs, "longest time from start to kill (default 400)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--episode", options.episode, "kills before the village starts afresh (default 8)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "seed of the kill moments and walks");
  cli.add_option("--data-dir", options.dataDir, "data folder to use (emptied first; default: a new temporary one)");
  cli.add_flag("--keep", options.keep, "keep the data folder afterwards");
  CLI11_PARSE(cli, argc, argv);
  return KillTest(options).Run();
}
