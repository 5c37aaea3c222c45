// The balance's reading of seeds and aims, its verdict per seed, its percentiles and tables, and the
// board ledger that says which board waited on what.
#include <gtest/gtest.h>

#include <sstream>

#include "play/balance/balance_options.h"
#include "play/balance/balance_report.h"
#include "play/board_ledger.h"

namespace {

using play::balance::BalanceOptions;
using play::balance::BalanceReport;
using play::balance::SeedResult;

// Each row pairs a text with the range it should give. A single number is a range of one seed ("7"
// gives 7 to 7) and 0 is a valid seed. Reversed ends, a missing end, a sign, letters, fractions
// and empty text are refused, and so is 99999999999, which does not fit in the 32 bits of a seed.
TEST(BalanceOptionsTest, ReadsSeedRangesAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t first, last;
  };
  const Case cases[] = {{"1-60", true, 1, 60},         {"7", true, 7, 7},      {"0-0", true, 0, 0},
                        {"5-2", false, 0, 0},          {"1-", false, 0, 0},    {"-3", false, 0, 0},
                        {"a-b", false, 0, 0},          {"1.5-3", false, 0, 0}, {"", false, 0, 0},
                        {"1-99999999999", false, 0, 0}};
  for (const Case& c : cases) {
    const auto seeds = play::balance::ParseSeeds(c.text);
    EXPECT_EQ(seeds.has_value(), c.ok) << c.text;
    // Both conditions guard the dereference: a text wrongly refused has already failed the check
    // above, and the zeros in the refused rows are only fillers that must not be compared.
    if (seeds && c.ok) {
      EXPECT_EQ(*seeds, std::make_pair(c.first, c.last)) << c.text;
    }
  }
  // Unlike seeds, a span may have a fractional end.
  const auto window = play::balance::ParseSpan("22-38.5");
  ASSERT_TRUE(window);
  EXPECT_DOUBLE_EQ(window->low, 22);
  EXPECT_DOUBLE_EQ(window->high, 38.5);
}

// Times come in as minutes and are stored as seconds, except longestIdle, which is in seconds
// already. The last house falls 120 s after level 6, and only levels 2 and 6 get a time. For a run
// that did not complete, finishMinutes is when it stopped.
SeedResult Seed(std::uint32_t seed, bool completed, double finishMinutes, double level6Minutes,
                double longestIdle) {
  SeedResult r;
  r.seed = seed;
  r.ran = true;
  r.completed = completed;
  r.gameSeconds = finishMinutes * 60;
  r.levelSeconds = {{2, 60}, {6, level6Minutes * 60}};
  r.lastHouseSeconds = level6Minutes * 60 + 120;
  r.longestIdleSeconds = longestIdle;
  return r;
}

TEST(BalanceReportTest, ListsEveryAimASeedMisses) {
  BalanceOptions options;
  options.window = play::balance::Span{22, 38};
  options.maxIdleSeconds = 30;
  options.maxEndMinutes = 12;
  struct Case {
    SeedResult result;
    std::vector<std::string> misses;
  };
  SeedResult noReport;
  noReport.seed = 9;
  noReport.problem = "autoplay exited 1 without a report";
  // Seed 2 sits on all three limits: 38 minutes, 30 s idle and 38 - 26 = 12 minutes from level 6.
  // Seed 4 breaks all three, with 40 - 14 = 26 minutes for the last. Seed 5 is also outside the
  // window and over the end limit, yet an unfinished run is expected to give just the one line.
  const Case cases[] = {
      {Seed(1, true, 30, 19, 10), {}},
      {Seed(2, true, 38, 26, 30), {}},  // edges count as inside
      {Seed(3, true, 21.5, 12, 10), {"seed 3: finished at 21:30, outside 22-38 minutes"}},
      {Seed(4, true, 40, 14, 31),
       {"seed 4: finished at 40:00, outside 22-38 minutes",
        "seed 4: idle for 31.0 s at a stretch, over 30.0 s",
        "seed 4: level 6 to complete took 26:00, over 12.0 minutes"}},
      {Seed(5, false, 45, 14, 10), {"seed 5: not complete after 45:00"}},
      {noReport, {"seed 9: no report (autoplay exited 1 without a report)"}},
  };
  for (const Case& c : cases) {
    const BalanceReport report(options, {c.result});
    EXPECT_EQ(report.Misses(c.result), c.misses) << c.result.seed;
  }
  // Without aims on the command line only completion counts.
  const BalanceReport lenient(BalanceOptions{}, {});
  // These are the figures that missed three aims above.
  EXPECT_TRUE(lenient.Misses(Seed(4, true, 40, 14, 31)).empty());
}

TEST(BalanceReportTest, PercentilesTablesAndPhasesComeFromCompletedRuns) {
  std::vector<SeedResult> runs;
  for (int i = 1; i <= 10; ++i) runs.push_back(Seed(i, true, 20 + i, 14, 5));
  runs.push_back(Seed(11, false, 45, 14, 5));
  runs[0].waits = {{"HorseRanch", "Carrot", 90}};
  runs[1].waits = {{"HorseRanch", "Carrot", 30}, {"BearWoods", "Meat", 60}};
  const BalanceReport report(BalanceOptions{}, runs);
  EXPECT_EQ(report.CompletedCount(), 10);
  // Percentiles pick an actual run by rank, without interpolating: among the ten finishes of 21 to
  // 30 minutes, 0.5 gives the fifth, 25, not 25.5. The unfinished run must stay out, since an
  // eleventh entry would move the ranks.
  EXPECT_DOUBLE_EQ(report.FinishPercentile(0.1), 21 * 60);
  EXPECT_DOUBLE_EQ(report.FinishPercentile(0.5), 25 * 60);
  EXPECT_DOUBLE_EQ(report.FinishPercentile(0.9), 29 * 60);

  // HorseRanch adds up to 90 + 30 = 120 s over two runs and comes before BearWoods with 60 s.
  const std::vector<play::balance::BoardTotal> boards = report.BoardTotals();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].board, "HorseRanch");
  EXPECT_DOUBLE_EQ(boards[0].seconds, 120);
  EXPECT_EQ(boards[0].runs, 2);

  std::istringstream csv(report.Csv());
  std::string header, line;
  std::getline(csv, header);
  // Searching backwards from position 0 tests for a prefix, so columns may be added after these.
  EXPECT_EQ(header.rfind("seed,completed,finish_s,level2_s,level3_s,level4_s,level5_s,level6_s,", 0), 0u)
      << header;
  int rows = 0;
  while (std::getline(csv, line)) ++rows;
  // The unfinished run gets a row too.
  EXPECT_EQ(rows, 11);

  const SeedResult& first = runs[0];  // 21 minutes, level 6 at 14, last house 2 minutes later
  EXPECT_DOUBLE_EQ(*first.Level6ToLastHouse(), 120);
  // 1260 - 840 - 120 leaves 300 s.
  EXPECT_DOUBLE_EQ(*first.LastHouseToComplete(), 21 * 60 - 14 * 60 - 120);
  EXPECT_FALSE(runs[10].LastHouseToComplete()) << "an unfinished run has no last phase";
  const engine::Json json = report.ToJson();
  EXPECT_EQ(json["seedRuns"].size(), 11u);
  // With no aims set, the one miss is seed 11, which never completed.
  EXPECT_EQ(json["misses"].size(), 1u);
}

TEST(BoardLedgerTest, ChargesWaitsToBoardsLackingTheirResourceAndNotesThePaidOrder) {
  auto board = [](const char* name, CropType resource, int held) {
    play::BoardSpot spot;
    spot.name = name;
    spot.resource = resource;
    spot.price = 5;
    spot.held = held;
    return spot;
  };
  play::BoardLedger ledger;
  play::Situation s;
  s.boards = {board("Ranch", CropType::Carrot, 0), board("Field", CropType::Cabbage, 2)};
  play::BoardSpot upgrade = board("speed upgrade", CropType::Coin, 0);
  upgrade.kind = play::BoardSpot::Kind::Upgrade;
  s.boards.push_back(upgrade);
  // The first snapshot only starts the clock, as there is no earlier one to measure from.
  ledger.Observe(s, 0);
  ledger.Observe(s, 10);  // 10 s: the ranch waits on carrots, the field can be paid
  s.boards = {board("Ranch", CropType::Carrot, 0), upgrade};
  ledger.Observe(s, 12);  // the field was paid off
  s.boards = {upgrade};
  // The ranch is gone from this snapshot but is still charged for the 8 s since the last one,
  // which makes 10 + 2 + 8 = 20.
  ledger.Observe(s, 20);

  const std::vector<play::BoardWait> waits = ledger.Waits();
  // The upgrade held no coins throughout and still gets no entry, and the field held 2 of its 5,
  // so neither counts as waiting.
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].board, "Ranch");
  EXPECT_EQ(waits[0].resource, CropType::Carrot);
  EXPECT_DOUBLE_EQ(waits[0].seconds, 20);
  ASSERT_EQ(ledger.paid().size(), 2u);
  EXPECT_EQ(ledger.paid()[0].board, "Field");
  EXPECT_DOUBLE_EQ(ledger.paid()[0].gameSeconds, 12);
  EXPECT_EQ(ledger.LastPaid(), "Ranch");
}

}  // namespace
