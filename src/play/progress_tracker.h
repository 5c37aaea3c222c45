#pragma once
// Measures a play-through: when each level was reached, how much of the village is bought, and how
// long the player went without progress (no payment, strike, pick-up, circle fill or experience).
#include <array>
#include <vector>

#include "platform/scene/scene.h"
#include "play/situation.h"

namespace play {

// How much of the village is done, counted over every board and house, shown or not.
struct VillageCounts {
  int chunks = 0, chunksTotal = 0;
  int crafts = 0, craftsTotal = 0;
  int pens = 0, pensTotal = 0;
  int houses = 0, housesTotal = 0;  // destroyed
  int housesHp = 0;                 // hit points left over all houses

  static VillageCounts Read(const engine::Scene& scene);
  bool Complete() const {
    return chunks == chunksTotal && crafts == craftsTotal && pens == pensTotal && houses == housesTotal &&
           housesTotal > 0;
  }
};

struct LevelMark {
  int level = 0;
  double gameSeconds = 0;  // when it was reached
  int chunks = 0, crafts = 0, pens = 0;  // bought by then
  double idleSeconds = 0;  // idle during the level before it
  double longestIdleSeconds = 0;
};

class ProgressTracker {
 public:
  // A stretch without progress counts as idle time once it lasts this long.
  static constexpr double kIdleGrace = 2.0;

  // One observation at game time `now`.
  void Observe(const Situation& situation, const VillageCounts& counts, double now);
  // Closes the stretch still open at the end of the run.
  void Finish(double now);

  const std::vector<LevelMark>& levels() const { return levels_; }
  double idleSeconds() const { return idleSeconds_; }
  double longestIdleSeconds() const { return longestIdle_; }
  double lastProgress() const { return lastProgress_; }
  const VillageCounts& counts() const { return counts_; }

 private:
  struct Signals {
    std::array<int, kResourceKinds> carried{};
    int exp = 0;
    int housesHp = 0;
    int prices = 0;
    float fill = 0;
  };
  static Signals SignalsOf(const Situation& situation, const VillageCounts& counts);
  static bool Progressed(const Signals& before, const Signals& now);
  void CloseStretch(double now);

  bool started_ = false;
  Signals last_;
  VillageCounts counts_;
  int level_ = 0;
  double lastProgress_ = 0;
  double idleSeconds_ = 0, longestIdle_ = 0;
  double levelIdle_ = 0, levelLongest_ = 0;
  std::vector<LevelMark> levels_;
};

}  // namespace play
