/*
 * Turns the `balance` command line into BalanceOptions and hands them to BalanceRun, whose result
 * is the exit code. The constructor binds the options to members of this object, so it must stay
 * where it is until parsing is done. Run then checks what the option checks leave open, such as
 * the form of the seed and window spans, and copies the rest over.
 */
#include "app/balance_command.h"

#include <cstdio>
#include <filesystem>

#include "play/balance/balance_run.h"

namespace app {

BalanceCommand::BalanceCommand(CLI::App& cli) {
  command_ =
      cli.add_subcommand("balance",
                         "autoplay many seeds in parallel and report the pacing: runs.csv, balance.json, "
                         "pictures and index.html in the output folder");
  command_->add_option("--seeds", seeds_, "seeds to play, A-B (e.g. 1-60)")->required();
  command_->add_option("--out", out_, "output folder")->required();
  command_->add_option("--jobs", jobs_, "runs at once (default: one per core, at most 8)")
      ->check(CLI::Range(1, 256));
  command_->add_option("--minutes", minutes_, "game minutes each run may play (default 45)")
      ->check(CLI::Range(0.1, 1000.0));
  command_->add_option("--window", window_, "aim: every finish within LO-HI game minutes (e.g. 22-38)");
  command_->add_option("--max-idle", maxIdle_, "aim: no idle stretch longer than S game seconds")
      ->check(CLI::NonNegativeNumber);
  command_->add_option("--max-end", maxEnd_, "aim: level 6 to complete within M game minutes")
      ->check(CLI::NonNegativeNumber);
  command_->add_option("--scene", scene_, "scene file (default: the village)");
  command_->add_flag("--no-progress", noProgress_, "no progress bar, even on a terminal");
}

int BalanceCommand::Run() const {
  play::balance::BalanceOptions options;
  const auto seeds = play::balance::ParseSeeds(seeds_);
  if (!seeds) {
    std::fprintf(stderr, "village: --seeds wants A-B with whole numbers A <= B, e.g. 1-60, got \"%s\"\n",
                 seeds_.c_str());
    return 2;
  }
  options.firstSeed = seeds->first;
  options.lastSeed = seeds->second;
  // No --window leaves options.window as it was, so no such aim is set.
  if (!window_.empty()) {
    options.window = play::balance::ParseSpan(window_);
    if (!options.window) {
      std::fprintf(stderr,
                   "village: --window wants LO-HI game minutes with LO <= HI, e.g. 22-38, got \"%s\"\n",
                   window_.c_str());
      return 2;
    }
  }
  // required() asks that the option be there; an empty value still has to be turned away.
  if (out_.empty()) {
    std::fprintf(stderr, "village: --out needs a folder path, got an empty one\n");
    return 2;
  }
  // Both members start at -1, meaning not given, while 0 is a real aim.
  if (maxIdle_ >= 0) options.maxIdleSeconds = maxIdle_;
  if (maxEnd_ >= 0) options.maxEndMinutes = maxEnd_;
  options.jobs = jobs_;
  options.minutes = minutes_;
  options.out = out_;
  options.scene = scene_;
  options.progress = !noProgress_;
  std::error_code error;
  // Follows Linux's link to the running program. Failure gives 1 rather than 2, as the arguments
  // were not at fault.
  options.executable = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error) {
    std::fprintf(stderr, "village: cannot find the game's own executable: %s\n", error.message().c_str());
    return 1;
  }
  return play::balance::BalanceRun(options).Run();
}

}  // namespace app
