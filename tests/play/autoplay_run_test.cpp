// The autoplay bot on the real village, headless on the fixed clock: two runs with one seed are the
// same run (report, save files and the key-value store's entries), and a whole play-through completes the
// village in time, never idle for long.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "play/autoplay_run.h"
#include "support/sanitizer.h"
#include "support/temp_data_folder.h"

namespace {

struct Outcome {
  play::AutoplayReport report;
  std::string world, inventory;
  std::map<std::string, std::string> prefs;  // key -> "int:N" or "text:T"
};

// Every entry of the key-value store's file (pens, upgrades, one-time obstacles, guidance, ...),
// read through SQLite: the file's bytes may differ where its content does not.
std::map<std::string, std::string> ReadPrefs(const std::string& path) {
  std::map<std::string, std::string> entries;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return entries;
  }
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, is_int, int_value, text_value FROM prefs", -1, &rows, nullptr) !=
      SQLITE_OK)
    ADD_FAILURE() << path << ": " << sqlite3_errmsg(db);
  // Not the game's state: the install's random device id and the wall-clock day of the last
  // retention count.
  const std::set<std::string> perInstall{"engine.attribution.device_id", "rr-date"};
  while (rows && sqlite3_step(rows) == SQLITE_ROW) {
    auto text = [&](int column) {
      const unsigned char* value = sqlite3_column_text(rows, column);
      return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
    };
    if (perInstall.count(text(0))) continue;
    entries[text(0)] = sqlite3_column_int(rows, 1) ? "int:" + std::to_string(sqlite3_column_int64(rows, 2))
                                                   : "text:" + text(3);
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return entries;
}

Outcome Play(std::uint32_t seed, double minutes) {
  TempDataFolder data;
  Outcome outcome;
  {
    engine::EngineOptions options;
    options.seed = seed;
    engine::Engine engine(options);
    engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
    outcome.report = play::PlayToTheEnd(engine, minutes, seed);
    EXPECT_TRUE(engine.StopApplication()) << "the saves landed";
  }
  engine::attribution::AttributionSdk::ResetDefault();
  outcome.world = data.Read("worldData.txt");
  outcome.inventory = data.Read("inventoryData.txt");
  outcome.prefs = ReadPrefs(data.File("prefs.sqlite"));
  return outcome;
}

TEST(AutoplayRunTest, OneSeedIsOneRun) {
  const Outcome first = Play(3, 2);
  const Outcome second = Play(3, 2);
  EXPECT_EQ(first.report.ToJson().dump(), second.report.ToJson().dump());
  EXPECT_FALSE(first.world.empty());
  EXPECT_EQ(first.world, second.world);
  EXPECT_EQ(first.inventory, second.inventory);
  EXPECT_EQ(first.prefs, second.prefs);
  EXPECT_TRUE(first.prefs.count("Guidance.firstMinute")) << "the store holds the game's keys";
  EXPECT_GT(first.report.goals, 3) << "the bot got going";
}

using testsupport::kSanitized;

TEST(AutoplayRunTest, TheBotClearsTheWholeVillageInTwentyToFortyMinutesNeverIdleLong) {
  const double minutes = kSanitized ? 4 : 45;
  const play::AutoplayReport report = Play(3, minutes).report;
  SCOPED_TRACE(report.ToJson().dump(1));
  EXPECT_LE(report.longestIdleSeconds, 30);
  if (kSanitized) {
    // The first levels only (the whole run takes minutes under the sanitizer).
    EXPECT_GE(report.level, 3);
    EXPECT_GE(report.counts.chunks, 2);
    return;
  }
  ASSERT_TRUE(report.completed);
  EXPECT_GE(report.gameSeconds, 20 * 60);
  EXPECT_LE(report.gameSeconds, 40 * 60);
  EXPECT_EQ(report.counts.chunks, report.counts.chunksTotal);
  EXPECT_EQ(report.counts.chunksTotal, 8);
  EXPECT_EQ(report.counts.crafts, 6);
  EXPECT_EQ(report.counts.pens, 2);
  EXPECT_EQ(report.counts.houses, 6);
  ASSERT_EQ(report.levels.size(), 5u) << "levels 2 to 6";
  for (size_t i = 1; i < report.levels.size(); ++i)
    EXPECT_GT(report.levels[i].gameSeconds, report.levels[i - 1].gameSeconds);
}

}  // namespace
