#pragma once
// The balance's findings over all seeds: the aims each seed misses, finish-time percentiles, the
// boards that waited longest over all runs, and the files a designer reads (runs.csv, balance.json,
// index.html).
#include <string>
#include <vector>

#include "play/balance/balance_options.h"
#include "play/balance/seed_result.h"

namespace play::balance {

struct BoardTotal {
  std::string board, resource;
  double seconds = 0;  // over all runs
  int runs = 0;        // runs in which it waited
};

class BalanceReport {
 public:
  BalanceReport(BalanceOptions options, std::vector<SeedResult> results);

  // Why `result` misses the aims ("seed 18: not complete after 45:00"); empty when it meets them.
  std::vector<std::string> Misses(const SeedResult& result) const;
  std::vector<std::string> AllMisses() const;
  // The finish time (game seconds) below which `fraction` of the completed runs finish (nearest rank).
  double FinishPercentile(double fraction) const;
  int CompletedCount() const;
  std::vector<BoardTotal> BoardTotals() const;

  std::string Csv() const;
  engine::Json ToJson() const;
  // The page: the aims, the pictures that exist in `pictures`, and the table.
  std::string Html(const std::vector<std::string>& pictures) const;
  // One paragraph for the terminal.
  std::string Summary() const;

  const std::vector<SeedResult>& results() const { return results_; }

  // "m:ss"
  static std::string Clock(double seconds);

 private:
  int MaxLevel() const;

  BalanceOptions options_;
  std::vector<SeedResult> results_;
};

}  // namespace play::balance
