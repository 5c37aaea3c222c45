#pragma once
// What `village balance` is asked: which seeds, how many at once, how long each may play, and the
// aims every seed has to meet.
#include <cstdint>
#include <optional>
#include <string>

namespace play::balance {

struct Span {
  double low = 0, high = 0;
};

struct BalanceOptions {
  std::uint32_t firstSeed = 1, lastSeed = 1;
  int jobs = 0;                          // runs at once; 0: one per core, at most 8
  double minutes = 45;                   // game minutes each run may play
  std::optional<Span> window;            // finish time in game minutes
  std::optional<double> maxIdleSeconds;  // longest idle stretch
  std::optional<double> maxEndMinutes;   // from level 6 to complete
  std::string out;
  std::string executable;  // the game, run once per seed as `autoplay`
  std::string scene;       // empty: the village
  bool progress = true;    // a progress bar on a terminal
};

// "A-B" (or one number "A") with A <= B; nothing for anything else.
std::optional<Span> ParseSpan(const std::string& text);
std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseSeeds(const std::string& text);

}  // namespace play::balance
