#pragma once
// Measures a play-through: when each level was reached, how much of the village is bought, and how
// long the player went without progress (no payment, strike, pick-up, circle fill or experience).
#include <vector>

#include "play/situation.h"

namespace play {

struct LevelMark {
  int level = 0;
  double gameSeconds = 0;                // when it was reached
  int chunks = 0, crafts = 0, pens = 0;  // bought by then
  double idleSeconds = 0;                // idle during the level before it
  double longestIdleSeconds = 0;
};

class ProgressTracker {
 public:
  // A stretch without progress counts as idle time once it lasts this long.
  static constexpr double kIdleGrace = 2.0;

  // One observation at game time `now`, the player standing at `player`. Only the player's own deeds
  // count: the bear striking a house or a racoon filling a circle is no progress of the player's.
  void Observe(const Situation& situation, const engine::Vector3& player, double now);
  // Closes the stretch still open at the end of the run.
  void Finish(double now);

  const std::vector<LevelMark>& levels() const { return levels_; }
  double idleSeconds() const { return idleSeconds_; }
  double longestIdleSeconds() const { return longestIdle_; }
  double lastProgress() const { return lastProgress_; }
  const VillageCounts& counts() const { return counts_; }

  // Whether the player, at `player`, made progress between the two situations.
  static bool Progressed(const Situation& before, const Situation& now, const engine::Vector3& player);

 private:
  void CloseStretch(double now);

  bool started_ = false;
  Situation last_;
  VillageCounts counts_;
  int level_ = 0;
  double lastProgress_ = 0;
  double idleSeconds_ = 0, longestIdle_ = 0;
  double levelIdle_ = 0, levelLongest_ = 0;
  std::vector<LevelMark> levels_;
};

}  // namespace play
