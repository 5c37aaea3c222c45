#pragma once
// One autoplay play-through of a loaded village: before every frame it reads the village every few
// frames, lets the driver think and steer, and keeps the measures; it ends when the village is
// complete or the time is up. The report says how it went, per level.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/field_codec.h"
#include "play/autoplay_driver.h"
#include "play/board_ledger.h"
#include "play/guidance_follower.h"
#include "play/player_finder.h"
#include "play/progress_tracker.h"

namespace play {

struct AutoplayReport {
  std::uint32_t seed = 0;
  bool completed = false;
  double gameSeconds = 0;
  double idleSeconds = 0;
  double longestIdleSeconds = 0;
  int level = 0;
  std::vector<LevelMark> levels;
  std::optional<double> firstChunkSeconds;  // when the first land chunk was unlocked
  bool followedGuidance = false;
  std::optional<double> lastHouseSeconds;  // when the last house fell
  std::string lastBoardPaid;
  std::vector<BoardWait> boardWaits;  // longest first
  VillageCounts counts;
  int goals = 0, stucks = 0, unreachable = 0, spotChanges = 0;

  engine::Json ToJson() const;
  // The per-level table and a closing line, for people.
  void Print(std::FILE* out) const;
};

class AutoplayRun {
 public:
  // With `followGuidance` the player is steered by what the on-screen guidance shows (a
  // GuidanceFollower), not by the planner's driver.
  AutoplayRun(engine::Engine& engine, double minutes, bool followGuidance = false)
      : engine_(engine), limitSeconds_(minutes * 60) {
    if (followGuidance) follower_.emplace(engine);
  }
  // Prints every goal taken and dropped, with the game time, to `out`.
  void TraceGoals(std::FILE* out);

  // Once the village is complete, play on (free play, for a recording) instead of finishing.
  void PlayOn() { playOn_ = true; }
  // Call before every frame.
  void BeforeFrame();
  bool Finished() const { return finished_; }
  bool Completed() const { return completedAt_.has_value(); }
  // The level as last read.
  int level() const { return situation_.level; }
  AutoplayReport Report(std::uint32_t seed) const;
  const AutoplayDriver& driver() const { return driver_; }
  const GuidanceFollower* follower() const { return follower_ ? &*follower_ : nullptr; }

  // The village is read, and the driver thinks, every this many frames.
  static constexpr std::uint64_t kThinkEveryFrames = 10;
  // Frames run on after completion so the last saves are written.
  static constexpr double kSettleSeconds = 2;
  // How long the bot looks at the completion card before tapping it away.
  static constexpr double kReadCardSeconds = 2.5;

 private:
  engine::Engine& engine_;
  double limitSeconds_;
  AutoplayDriver driver_;
  PlayerFinder player_;
  std::optional<GuidanceFollower> follower_;
  std::optional<double> firstChunkAt_;
  ProgressTracker tracker_;
  BoardLedger ledger_;
  std::optional<double> lastHouseAt_;
  bool sawHouseStanding_ = false;
  bool playOn_ = false;
  std::optional<double> cardSince_;
  void TapAwayTheCard(double now);
  Situation situation_;
  std::optional<double> completedAt_;
  bool finished_ = false;
  double endTime_ = 0;
};

// Loads nothing: runs an already loaded engine on the fixed clock (1/60 s) until the run finishes.
AutoplayReport PlayToTheEnd(engine::Engine& engine, double minutes, std::uint32_t seed,
                            std::FILE* trace = nullptr, bool followGuidance = false);

}  // namespace play
