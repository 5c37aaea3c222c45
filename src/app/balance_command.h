#pragma once
// `village balance --seeds A-B [--jobs N] [--minutes M] [--window LO-HI] [--max-idle S]
// [--max-end M] --out DIR`: many seeded autoplay runs side by side, and a report of how the village
// paces (see play/balance/balance_run.h). Exit 0 when every seed meets the aims, 1 when some do not,
// 2 for bad arguments.
#include <CLI/CLI.hpp>

#include <string>

namespace app {

class BalanceCommand {
 public:
  explicit BalanceCommand(CLI::App& cli);
  bool parsed() const { return command_->parsed(); }
  int Run() const;

 private:
  CLI::App* command_;
  std::string seeds_, window_, out_, scene_;
  int jobs_ = 0;
  double minutes_ = 45;
  double maxIdle_ = -1, maxEnd_ = -1;
  bool noProgress_ = false;
};

}  // namespace app
