// killtest: plays the village headless on a scripted walk that pays, crafts and picks up, kills it
// with SIGKILL at random moments, and checks after every kill that nothing was torn or lost:
//  - worldData.txt and inventoryData.txt parse, with sane values, and were never kept aside as bad;
//  - the SQLite stores (prefs.sqlite, attribution_outbox.sqlite) pass PRAGMA integrity_check;
//  - paid progress never goes back: chunk prices never rise, craft progress and experience never
//    fall between one kill and the next (what the last completed save held stays);
//  - the next start exits 0 and leaves no temporary file behind;
//  - resources are conserved across every store: for each kind, what the inventory holds plus what was
//    paid into every board (chunks and craft steps in worldData.txt, upgrade boards and pens in
//    prefs.sqlite) is never more than the game held just before the kill and never less than at its last
//    completed save. The game's save ledger (VILLAGE_SAVE_LEDGER) tells what it handed to its saver and
//    what landed; every unit it handed must conserve on its own (a payment split over two units would
//    not).
// With --autoplay every kill plays a fresh village with the bot, which pays chunks, craft steps, upgrade
// boards and pens; the figures count the kills that caught a payment in flight (handed over, not landed).
// Exit 0 when every kill passed; 1 with the first failure otherwise. Figures go to stdout.
//
//   killtest --village build/dev/village --kills 1000
//   killtest --village build/dev/village --autoplay --kills 250 --max-delay-ms 3000
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/save_batch.h"
#include "platform/storage/save_ledger.h"
#include "village/upgrade_board.h"
#include "world/area.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/purchase_animal.h"
#include "world/world_manager.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using engine::SaveBatch;
using engine::StoredValue;

namespace {

struct Options {
  std::string village;
  int kills = 20;
  int maxDelayMs = 400;
  int episode = 8;
  unsigned seed = 1;
  std::string dataDir;
  bool keep = false;
  bool autoplay = false;
};

constexpr int kKinds = 5;  // resource kinds, coins first
using Totals = std::array<long long, kKinds>;

std::string ReadText(const fs::path& path);

// What the game's stores hold, as far as resources go.
struct StoreState {
  std::string world;
  std::string inventory;
  std::map<std::string, StoredValue> prefs;
};

// The boards of the village and what each was paid, read from the scene the game plays.
class Boards {
 public:
  bool Load(const std::string& village, std::string& error) {
    const fs::path assets = fs::path(village).parent_path() / "assets";
    const std::string scratch =
        (fs::temp_directory_path() / ("village-killtest-scene-" + std::to_string(getpid()))).string();
    engine::DataFolder::Set(scratch);
    try {
      engine::Engine engine;
      engine::SceneLoader::LoadScene(engine, (assets / "scenes/village.json").string());
      Read(engine.scene());
    } catch (const std::exception& failure) {
      error = std::string("cannot read the village's boards: ") + failure.what();
    }
    engine::DataFolder::Set("");
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return error.empty();
  }

  // What was paid into each board, in a fixed order (chunks, crafts, upgrades, pens).
  std::vector<long long> Paid(const StoreState& state) const {
    std::vector<long long> paid;
    Json world = Json::parse(state.world, nullptr, false);
    const bool haveWorld = world.is_object();
    for (size_t i = 0; i < chunks_.size(); ++i) {
      long long price = chunks_[i].price;
      if (haveWorld && world.contains("chunkPrices") && i < world["chunkPrices"].size() &&
          world["chunkPrices"][i].is_number())
        price = std::max<long long>(0, world["chunkPrices"][i].get<long long>());
      paid.push_back(chunks_[i].price - price);
    }
    for (size_t k = 0; k < crafts_.size(); ++k) {
      long long step = 0, price = crafts_[k].steps.empty() ? 0 : crafts_[k].steps[0];
      if (haveWorld && world.contains("craftTask") && k < world["craftTask"].size()) {
        const Json& entry = world["craftTask"][k];
        step = entry.value("currentStep", 0LL);
        price = entry.value("initialResource", price);
      }
      paid.push_back(PaidInSteps(crafts_[k].steps, step, price));
    }
    for (const Upgrade& board : upgrades_) {
      const long long level = IntOf(state, board.key + ".level", 0);
      const long long at = std::clamp<long long>(level, 0, static_cast<long long>(board.prices.size()));
      const long long fallback = at < static_cast<long long>(board.prices.size()) ? board.prices[at] : 0;
      paid.push_back(PaidInSteps(board.prices, at, IntOf(state, board.key + ".price", fallback)));
    }
    for (const Pen& pen : pens_)
      paid.push_back(pen.price - std::max<long long>(0, IntOf(state, pen.key, pen.price)));
    return paid;
  }

  Totals Sum(const StoreState& state) const {
    Totals totals{};
    Json inventory = Json::parse(state.inventory, nullptr, false);
    if (inventory.is_object() && inventory.contains("items") && inventory["items"].is_array())
      for (const Json& item : inventory["items"]) {
        const int kind = item.value("cropType", -1);
        if (kind >= 0 && kind < kKinds) totals[kind] += item.value("amount", 0LL);
      }
    const std::vector<long long> paid = Paid(state);
    for (size_t b = 0; b < paid.size(); ++b) totals[kindOf_[b]] += paid[b];
    return totals;
  }

  // The kind of board (chunk, craft, upgrade, pen) whose payment differs between two states, or empty.
  std::string PaidBoard(const StoreState& before, const StoreState& after) const {
    const std::vector<long long> a = Paid(before), b = Paid(after);
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return boardKind_[i];
    return "";
  }

  size_t count() const { return kindOf_.size(); }

 private:
  struct Chunked {
    long long price;
  };
  struct Crafted {
    std::vector<long long> steps;
  };
  struct Upgrade {
    std::string key;
    std::vector<long long> prices;
  };
  struct Pen {
    std::string key;
    long long price;
  };

  static long long PaidInSteps(const std::vector<long long>& prices, long long step, long long price) {
    long long paid = 0;
    for (long long j = 0; j < step && j < static_cast<long long>(prices.size()); ++j) paid += prices[j];
    if (step >= 0 && step < static_cast<long long>(prices.size()))
      paid += prices[step] - std::max<long long>(0, price);
    return paid;
  }

  static long long IntOf(const StoreState& state, const std::string& key, long long fallback) {
    auto found = state.prefs.find(key);
    return found != state.prefs.end() && found->second.isInt ? found->second.intValue : fallback;
  }

  void Read(const engine::Scene& scene) {
    auto* manager = scene.FindObjectOfType<WorldManager>(true);
    if (!manager || !manager->world || !manager->stage)
      throw std::runtime_error("no world manager with world and stage");
    for (engine::Transform* child : manager->world->children())
      if (Chunk* chunk = child->gameObject().GetComponent<Chunk>()) {
        chunks_.push_back({chunk->GetInitialPrice()});
        Add(static_cast<int>(chunk->cropType), "chunk");
      }
    for (engine::Transform* child : manager->stage->children()) {
      Area* area = child->gameObject().GetComponent<Area>();
      if (!area || !area->craftTask) continue;
      Crafted craft;
      for (const CraftTask::Step& step : area->craftTask->steps)
        craft.steps.push_back(step.InitialResource());
      crafts_.push_back(craft);
      Add(static_cast<int>(area->craftTask->cropType), "craft");
    }
    for (UpgradeBoard* board : scene.FindObjectsOfType<UpgradeBoard>(true)) {
      const std::string level = board->SaveKey("level");
      upgrades_.push_back({level.substr(0, level.size() - 6), {board->prices.begin(), board->prices.end()}});
      Add(0, "upgrade");
    }
    for (PurchaseAnimal* pen : scene.FindObjectsOfType<PurchaseAnimal>(true)) {
      pens_.push_back({pen->SaveKey(), pen->GetInitialPrice()});
      Add(0, "pen");
    }
  }
  void Add(int kind, const char* board) {
    kindOf_.push_back(std::clamp(kind, 0, kKinds - 1));
    boardKind_.push_back(board);
  }

  std::vector<Chunked> chunks_;
  std::vector<Crafted> crafts_;
  std::vector<Upgrade> upgrades_;
  std::vector<Pen> pens_;
  std::vector<int> kindOf_;
  std::vector<std::string> boardKind_;
};

// The units a run handed to its saver and which of them landed, read from its save ledger.
struct Ledger {
  std::vector<SaveBatch> units;  // in the order handed over; unit n is units[n - 1]
  size_t landed = 0;             // units 1 .. landed reached the disk

  static std::optional<Ledger> Read(const fs::path& path, std::string& error) {
    Ledger ledger;
    const std::string text = ReadText(path);
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find('\n', at);
      if (end == std::string::npos)
        break;  // a record the kill cut short was never whole: the game never wrote it
      std::istringstream line(text.substr(at, end - at));
      char kind = 0;
      size_t unit = 0, size = 0;
      line >> kind >> unit;
      at = end + 1;
      if (kind == 'L') {
        ledger.landed = std::max(ledger.landed, unit);
        continue;
      }
      line >> size;
      if (kind != 'U' || unit != ledger.units.size() + 1 || at + size > text.size()) {
        error = "the save ledger " + path.string() + " is not in order at byte " + std::to_string(at);
        return std::nullopt;
      }
      std::optional<SaveBatch> batch = SaveBatch::Decode(std::string_view(text).substr(at, size));
      if (!batch) {
        error = "unit " + std::to_string(unit) + " of the save ledger does not decode";
        return std::nullopt;
      }
      ledger.units.push_back(std::move(*batch));
      at += size;
    }
    return ledger;
  }
};

void Apply(StoreState& state, const SaveBatch& unit) {
  for (const auto& [path, text] : unit.files) {
    const std::string name = fs::path(path).filename().string();
    if (name == "worldData.txt") state.world = text;
    if (name == "inventoryData.txt") state.inventory = text;
  }
  for (const auto& [path, changes] : unit.stores) {
    if (fs::path(path).filename() != "prefs.sqlite") continue;
    if (changes.clearAll) state.prefs.clear();
    for (const auto& [key, value] : changes.keys) {
      if (value)
        state.prefs[key] = *value;
      else
        state.prefs.erase(key);
    }
  }
}

// Progress as the disk holds it: what must never go back.
struct Progress {
  std::vector<long long> chunkPrices;
  std::vector<std::pair<long long, long long>> crafts;  // (step, price of the step)
  long long exp = 0;
  long long level = 1;
};

struct Figures {
  int kills = 0;
  int paymentsInFlight = 0;  // kills that caught a payment handed over but not landed
  std::map<std::string, int> inFlightByBoard;
  int journalsLeft = 0;   // kills that left a save unit's journal for the next start
  long long created = 0;  // units of any kind the disk held beyond what the game held before the kill
  long long lost = 0;     // units below the last completed save
  long long coinsCreated = 0;
  long long coinsLost = 0;
  long long unitsHanded = 0;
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
  const std::pair<Json, double> route[] = {{{1, 0}, 3.0},  {{-1, 0}, 3.0},  {{-1, -0.6}, 2.5},
                                           {{0, -1}, 0.4}, {{1, 0.5}, 2.8}, {{0, 1}, 0.5}};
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
    if (std::string error; !boards_.Load(options_.village, error)) {
      std::fprintf(stderr, "killtest: %s\n", error.c_str());
      return 1;
    }
    for (int kill = 1; kill <= options_.kills; ++kill) {
      // A fresh village every few kills, so that there is always something left to pay; every kill when
      // the bot plays (it starts from a fresh village only).
      if (options_.autoplay) {
        FreshFolder();
      } else if ((kill - 1) % options_.episode == 0) {
        NewVillage();
      }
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
      fs::remove(ledger_);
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
    ledger_ = data_.parent_path() / (data_.filename().string() + "-ledger");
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

  // The bot starts from an empty folder.
  void FreshFolder() {
    fs::remove_all(data_);
    fs::create_directories(data_);
    previous_.reset();
    lastCoins_.reset();
  }

  void Report(FILE* out) const {
    std::fprintf(out,
                 "killtest: %d kills passed; temporary files left by a kill: %d (all removed by the next "
                 "start); units paid: %lld; craft steps built: %d; coin gains between kills: %lld\n",
                 figures_.kills, figures_.temporariesSeen, figures_.paidUnits, figures_.craftSteps,
                 figures_.coinsPickedUp);
    std::string boards;
    for (const auto& [board, count] : figures_.inFlightByBoard)
      boards += (boards.empty() ? "" : ", ") + board + " " + std::to_string(count);
    std::fprintf(
        out,
        "killtest: conservation: %lld save units handed over; kills with a payment in flight: %d (%s); "
        "journals completed by the next start: %d; coins created: %lld, lost: %lld; all kinds created: "
        "%lld, lost: %lld\n",
        figures_.unitsHanded, figures_.paymentsInFlight, boards.empty() ? "none" : boards.c_str(),
        figures_.journalsLeft, figures_.coinsCreated, figures_.coinsLost, figures_.created, figures_.lost);
    std::fflush(out);
  }

  // Runs the game headless with these arguments after the data folder; returns its pid.
  pid_t Start(const std::vector<std::string>& extra, bool ledger = false) {
    std::vector<std::string> arguments{options_.village, "--headless", "--quiet", "--data-dir",
                                       data_.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Spawn(std::move(arguments), ledger);
  }

  // Starts the village executable with its whole command line, with or without the save ledger.
  pid_t Spawn(std::vector<std::string> arguments, bool ledger) {
    pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // a game never outlives the test
      if (ledger)
        setenv(engine::SaveLedger::kVariable, ledger_.c_str(), 1);
      else
        unsetenv(engine::SaveLedger::kVariable);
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

  // The game: the scripted walk, or the bot on a fresh village.
  pid_t StartPlaying(int kill) {
    fs::remove(ledger_);
    if (options_.autoplay)
      return Spawn({options_.village, "autoplay", "--quiet", "--data-dir", data_.string(), "--seed",
                    std::to_string(kill)},
                   true);
    std::ofstream(timeline_) << WalkTimeline(random_);
    return Start({"--seconds", "100000", "--input", timeline_.string(), "--seed", std::to_string(kill)},
                 true);
  }

  StoreState ReadStores() const {
    StoreState state;
    state.world = ReadText(data_ / "worldData.txt");
    state.inventory = ReadText(data_ / "inventoryData.txt");
    sqlite3* db = nullptr;
    const fs::path prefs = data_ / "prefs.sqlite";
    if (fs::exists(prefs) &&
        sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* rows = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT key, is_int, int_value, text_value FROM prefs", -1, &rows,
                             nullptr) == SQLITE_OK)
        while (sqlite3_step(rows) == SQLITE_ROW) {
          const unsigned char* text = sqlite3_column_text(rows, 3);
          state.prefs[reinterpret_cast<const char*>(sqlite3_column_text(rows, 0))] =
              StoredValue{sqlite3_column_int(rows, 1) != 0, sqlite3_column_int64(rows, 2),
                          text ? reinterpret_cast<const char*>(text) : ""};
        }
      sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    return state;
  }

  static std::string KindsText(const Totals& totals) {
    std::string text;
    for (int kind = 0; kind < kKinds; ++kind) text += (kind ? " " : "") + std::to_string(totals[kind]);
    return text;
  }

  // Every unit handed over conserves on its own; the stores after the next start hold what the game
  // held between its last completed save and the kill.
  std::string CheckConservation(const StoreState& before, const StoreState& after) {
    std::string error;
    std::optional<Ledger> ledger = Ledger::Read(ledger_, error);
    if (!ledger) return error;
    figures_.unitsHanded += static_cast<long long>(ledger->units.size());
    StoreState state = before;
    Totals landed = boards_.Sum(state), handed = landed, previous = landed;
    std::string lastPayment;
    size_t lastPaymentUnit = 0;
    for (size_t n = 1; n <= ledger->units.size(); ++n) {
      StoreState next = state;
      Apply(next, ledger->units[n - 1]);
      const Totals totals = boards_.Sum(next);
      for (int kind = 0; kind < kKinds; ++kind)
        if (totals[kind] < previous[kind])
          return "save unit " + std::to_string(n) + " loses " +
                 std::to_string(previous[kind] - totals[kind]) + " of kind " + std::to_string(kind) +
                 " (held plus paid " + KindsText(previous) + " -> " + KindsText(totals) +
                 "): an action split over units";
      if (std::string board = boards_.PaidBoard(state, next); !board.empty()) {
        lastPayment = board;
        lastPaymentUnit = n;
      }
      previous = totals;
      if (n <= ledger->landed) landed = totals;
      handed = totals;
      state = std::move(next);
    }
    if (lastPaymentUnit > ledger->landed) {
      ++figures_.paymentsInFlight;
      ++figures_.inFlightByBoard[lastPayment];
    }
    const Totals now = boards_.Sum(after);
    std::string problem;
    for (int kind = 0; kind < kKinds; ++kind) {
      const long long created = std::max(0LL, now[kind] - handed[kind]);
      const long long lost = std::max(0LL, landed[kind] - now[kind]);
      figures_.created += created;
      figures_.lost += lost;
      if (kind == 0) {
        figures_.coinsCreated += created;
        figures_.coinsLost += lost;
      }
      if ((created || lost) && problem.empty())
        problem = "kind " + std::to_string(kind) + ": the stores hold " + std::to_string(now[kind]) +
                  " (held plus paid); the game held " + std::to_string(handed[kind]) +
                  " before the kill and " + std::to_string(landed[kind]) + " at its last completed save";
    }
    return problem;
  }

  std::string OneKill(int kill) {
    const StoreState before = ReadStores();
    pid_t game = StartPlaying(kill);
    std::uniform_int_distribution<int> delay(0, options_.maxDelayMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random_)));
    kill_(game);
    int code = Wait(game);
    if (code != 128 + SIGKILL && code != 0) return "the game ended by itself with " + std::to_string(code);

    figures_.temporariesSeen += static_cast<int>(Named(".tmp-").size());
    if (!Named("saves.journal").empty()) ++figures_.journalsLeft;
    if (std::string problem = CheckFiles(); !problem.empty()) return problem;

    // The next start: exits 0, removes the temporaries, keeps nothing aside.
    int next = Wait(Start({"--frames", "1"}));
    if (next != 0)
      return "the next start exited " + std::to_string(next) + "; see " + (data_ / "village.log").string();
    if (auto left = Named(".tmp-"); !left.empty())
      return "temporary file left after the next start: " + left[0];
    if (std::string problem = CheckFiles(); !problem.empty()) return "after the next start: " + problem;
    if (!Named("saves.journal").empty()) return "the next start left the save journal";
    return CheckConservation(before, ReadStores());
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
    if (auto bad = Named(".bad-"); !bad.empty())
      return "a save was found unreadable and kept aside: " + bad[0];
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
      if (!record.contains(key) || !record[key].is_array())
        return std::string("worldData.txt: no list ") + key;
    Progress now;
    for (const Json& price : record["chunkPrices"]) {
      if (!Int(price, 0, 1000000)) return "worldData.txt: chunk price " + price.dump();
      now.chunkPrices.push_back(price.get<long long>());
    }
    for (const Json& craft : record["craftTask"]) {
      if (!craft.is_object() || !Int(craft.value("currentStep", Json()), 0, 1000) ||
          !Int(craft.value("initialResource", Json()), 0, 1000000))
        return "worldData.txt: craft entry " + craft.dump();
      now.crafts.emplace_back(craft["currentStep"].get<long long>(),
                              craft["initialResource"].get<long long>());
    }
    for (const Json& hp : record["houseHp"])
      if (!Int(hp, 0, 1000000)) return "worldData.txt: house hit points " + hp.dump();
    if (!Int(record.value("level", Json()), 1, 10000))
      return "worldData.txt: level " + record.value("level", Json()).dump();
    if (!Int(record.value("exp", Json()), 0, 1000000000))
      return "worldData.txt: exp " + record.value("exp", Json()).dump();
    now.level = record["level"].get<long long>();
    now.exp = record["exp"].get<long long>();
    progress = now;
    return "";
  }

  std::string CheckInventory() {
    const fs::path path = data_ / "inventoryData.txt";
    if (!fs::exists(path)) return options_.autoplay ? "" : "inventoryData.txt is gone";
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
        return "chunk " + std::to_string(i) + " price went back from " +
               std::to_string(before.chunkPrices[i]) + " to " + std::to_string(now.chunkPrices[i]) +
               ": a payment was lost";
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
    if (now.exp < before.exp)
      return "experience went back from " + std::to_string(before.exp) + " to " + std::to_string(now.exp);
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
  fs::path ledger_;
  Boards boards_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{
      "killtest: SIGKILLs a headless village at random moments and checks its saves after each kill"};
  Options options;
  cli.add_option("--village", options.village, "the village executable")
      ->required()
      ->check(CLI::ExistingFile);
  cli.add_option("--kills", options.kills, "how many kills (default 20)")->check(CLI::PositiveNumber);
  cli.add_option("--max-delay-ms", options.maxDelayMs, "longest time from start to kill (default 400)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--episode", options.episode, "kills before the village starts afresh (default 8)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--seed", options.seed, "seed of the kill moments and walks");
  cli.add_option("--data-dir", options.dataDir,
                 "data folder to use (emptied first; default: a new temporary one)");
  cli.add_flag("--keep", options.keep, "keep the data folder afterwards");
  cli.add_flag("--autoplay", options.autoplay,
               "every kill plays a fresh village with the bot (it pays chunks, crafts, upgrades and pens)");
  CLI11_PARSE(cli, argc, argv);
  return KillTest(options).Run();
}
