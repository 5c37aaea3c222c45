#pragma once
// `village balance`: one autoplay run per seed, as separate processes of the game (each run is
// deterministic and independent), a few at a time; then the table, the JSON, the pictures and the
// page in the output folder. Each run's report and log stay in <out>/seeds/.
#include <string>
#include <vector>

#include "play/balance/balance_options.h"
#include "play/balance/seed_result.h"

namespace play::balance {

class BalanceRun {
 public:
  explicit BalanceRun(BalanceOptions options) : options_(std::move(options)) {}
  // Exit code: 0 every seed meets the aims, 1 some do not (listed on stderr) or a run failed, 2 the
  // output folder cannot be written.
  int Run();

  // The autoplay command line of one seed.
  std::vector<std::string> AutoplayArguments(std::uint32_t seed, const std::string& reportFile) const;

 private:
  std::vector<SeedResult> PlayAll();
  SeedResult Collect(std::uint32_t seed, int exitCode) const;
  std::string SeedFile(std::uint32_t seed, const char* extension) const;
  int Jobs() const;

  BalanceOptions options_;
};

}  // namespace play::balance
