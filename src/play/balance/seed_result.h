#pragma once
// One seed's play-through as the balance reads it from the autoplay report: finish, levels, the three
// phases (start to level 6, level 6 to the last house, the last house to complete), idling and the
// boards that waited.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"

namespace play::balance {

struct SeedWait {
  std::string board, resource;
  double seconds = 0;
};

struct SeedResult {
  std::uint32_t seed = 0;
  bool ran = false;     // a report came back
  std::string problem;  // why not, when it did not
  bool completed = false;
  double gameSeconds = 0;              // finish time when completed, else how long it played
  std::map<int, double> levelSeconds;  // level -> when reached
  std::optional<double> lastHouseSeconds;
  double longestIdleSeconds = 0, idleSeconds = 0;
  int goals = 0, stucks = 0;
  std::string lastBoardPaid;
  std::vector<SeedWait> waits;

  // Reads an autoplay report; `ran` false with `problem` set when it is not one.
  static SeedResult FromReport(std::uint32_t seed, const engine::Json& report);

  std::optional<double> LevelSeconds(int level) const;
  double IdleShare() const { return gameSeconds > 0 ? idleSeconds / gameSeconds : 0; }
  // The phases in game seconds; a phase not reached is missing.
  std::optional<double> ToLevel6() const { return LevelSeconds(6); }
  std::optional<double> Level6ToLastHouse() const;
  std::optional<double> LastHouseToComplete() const;
  std::optional<double> Level6ToComplete() const;

  engine::Json ToJson() const;
};

}  // namespace play::balance
