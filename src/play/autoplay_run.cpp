/*
 * Carries one play-through from its per-frame hook to its report. Until the village is complete,
 * BeforeFrame takes a new reading every ten frames, passes it to the tracker, the ledger and the
 * driver, and notes when certain events first happened; steering also goes on in the frames
 * between. Completion or the time limit fixes endTime_ and closes the tracker, and nothing is
 * observed after that, even when play goes on. Report gathers the measures into a plain struct
 * that can be written as JSON or as a table.
 */
#include "play/autoplay_run.h"

#include "play/situation_reader.h"
#include "world/village_completion.h"

namespace play {

void AutoplayRun::BeforeFrame() {
  if (finished_) return;
  const double now = engine_.clock().time;
  // The driver needs the position of this very frame; the one in situation_ can be nine frames
  // old.
  auto steer = [&] {
    if (follower_)
      follower_->Steer(now);
    else
      driver_.Steer(player_.Position(engine_.scene()), now);
  };
  if (completedAt_) {
    TapAwayTheCard(now);
    if (playOn_) {
      if (!follower_ && engine_.clock().frameCount % kThinkEveryFrames == 0)
        driver_.Think(SituationReader::Read(engine_.scene()), now);
    } else if (now - *completedAt_ >= kSettleSeconds) {
      finished_ = true;
    }
    steer();
    return;
  }
  // At 60 frames a second this makes six readings a second, so the moments noted below can be up
  // to a sixth of a second late.
  if (engine_.clock().frameCount % kThinkEveryFrames == 0) {
    situation_ = SituationReader::Read(engine_.scene());
    situation_.player = follower_ ? follower_->PlayerPosition() : player_.Position(engine_.scene());
    tracker_.Observe(situation_, situation_.player.value_or(engine::Vector3(0)), now);
    if (!firstChunkAt_ && situation_.village.chunks > 0) firstChunkAt_ = now;
    ledger_.Observe(situation_, now);
    const VillageCounts& counts = situation_.village;
    // Houses read as down before the world manager gave them their hit points: a house must have been
    // seen standing first.
    if (counts.houses < counts.housesTotal) sawHouseStanding_ = true;
    // Needing a standing house first also keeps a village with 0 of 0 houses from getting a time.
    if (!lastHouseAt_ && sawHouseStanding_ && counts.houses == counts.housesTotal) lastHouseAt_ = now;
    if (situation_.village.Complete()) {
      completedAt_ = now;
      // The village's own record of the moment (to the frame, on the play clock its log line names).
      const VillageCompletion* completion = engine_.scene().FindObjectOfType<VillageCompletion>();
      // The record can be earlier than now, which is only the moment of the reading that noticed
      // it.
      endTime_ = completion && completion->CompletedAt() ? *completion->CompletedAt() : now;
      tracker_.Finish(now);
    } else if (!follower_) {
      driver_.Think(situation_, now);
    }
  }
  // Completion found in this same frame wins over the limit. The limit is compared with the engine
  // clock itself, so time already on that clock before the run counts too.
  if (!completedAt_ && now >= limitSeconds_) {
    endTime_ = now;
    tracker_.Finish(now);
    finished_ = true;
    return;
  }
  steer();
}

// A person reads the completion card for a moment and taps it away.
void AutoplayRun::TapAwayTheCard(double now) {
  VillageCompletion* completion = engine_.scene().FindObjectOfType<VillageCompletion>();
  if (!completion || !completion->IsShowing()) {
    cardSince_.reset();
    return;
  }
  if (!cardSince_) cardSince_ = now;
  // At steps of 1/60 s the 2 s settle time ends a normal run before these 2.5 s are over, so the
  // card is tapped away only when playing on.
  if (now - *cardSince_ >= kReadCardSeconds) completion->Dismiss();
}

AutoplayReport AutoplayRun::Report(std::uint32_t seed) const {
  AutoplayReport report;
  report.seed = seed;
  report.completed = completedAt_.has_value();
  // Can be asked for in the middle of a run: until an end is fixed, the current clock is used.
  report.gameSeconds = finished_ || completedAt_ ? endTime_ : engine_.clock().time;
  report.idleSeconds = tracker_.idleSeconds();
  report.longestIdleSeconds = tracker_.longestIdleSeconds();
  report.level = situation_.level;
  report.levels = tracker_.levels();
  report.counts = tracker_.counts();
  report.lastHouseSeconds = lastHouseAt_;
  report.lastBoardPaid = ledger_.LastPaid();
  report.boardWaits = ledger_.Waits();
  report.goals = driver_.goalsTaken();
  // With a follower the driver is not asked to think or steer, so its counts of goals, unreachable
  // targets and spot changes stay at 0; only the stuck count has a second source.
  report.stucks = follower_ ? follower_->stuckCount() : driver_.stuckCount();
  report.firstChunkSeconds = firstChunkAt_;
  report.followedGuidance = follower_.has_value();
  report.unreachable = driver_.unreachableCount();
  report.spotChanges = driver_.spotChanges();
  return report;
}

engine::Json AutoplayReport::ToJson() const {
  engine::Json levelList = engine::Json::array();
  for (const LevelMark& mark : levels)
    levelList.push_back({{"level", mark.level},
                         {"gameSeconds", mark.gameSeconds},
                         {"chunks", mark.chunks},
                         {"crafts", mark.crafts},
                         {"pens", mark.pens},
                         {"idleSeconds", mark.idleSeconds},
                         {"longestIdleSeconds", mark.longestIdleSeconds}});
  engine::Json waits = engine::Json::array();
  for (const BoardWait& wait : boardWaits)
    waits.push_back(
        {{"board", wait.board}, {"resource", CropTypeName(wait.resource)}, {"seconds", wait.seconds}});
  engine::Json report = {{"seed", seed},
                         {"completed", completed},
                         {"gameSeconds", gameSeconds},
                         {"idleSeconds", idleSeconds},
                         {"longestIdleSeconds", longestIdleSeconds},
                         {"level", level},
                         {"levels", levelList},
                         {"chunks", counts.chunks},
                         {"chunksTotal", counts.chunksTotal},
                         {"crafts", counts.crafts},
                         {"craftsTotal", counts.craftsTotal},
                         {"pens", counts.pens},
                         {"pensTotal", counts.pensTotal},
                         {"houses", counts.houses},
                         {"housesTotal", counts.housesTotal},
                         {"goals", goals},
                         {"stucks", stucks},
                         {"unreachable", unreachable},
                         {"spotChanges", spotChanges},
                         {"lastBoardPaid", lastBoardPaid},
                         {"boardWaits", waits}};
  // An event that did not happen keeps its key with an empty value, so a reader can tell it from 0
  // seconds.
  report["lastHouseSeconds"] = lastHouseSeconds ? engine::Json(*lastHouseSeconds) : engine::Json();
  report["firstChunkSeconds"] = firstChunkSeconds ? engine::Json(*firstChunkSeconds) : engine::Json();
  report["followedGuidance"] = followedGuidance;
  return report;
}

namespace {

// Whole seconds cut off, as the village's own play-time texts.
std::string Clock(double seconds) {
  // 125.9 gives 2:05. Minutes are not carried into hours, so 3725 gives 62:05.
  const int whole = static_cast<int>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

void AutoplayReport::Print(std::FILE* out) const {
  std::fprintf(out, "level  reached  chunks  crafts  pens  idle s  longest idle s\n");
  for (const LevelMark& mark : levels)
    std::fprintf(out, "%5d  %7s  %6d  %6d  %4d  %6.1f  %14.1f\n", mark.level, Clock(mark.gameSeconds).c_str(),
                 mark.chunks, mark.crafts, mark.pens, mark.idleSeconds, mark.longestIdleSeconds);
  std::fprintf(
      out,
      "%s after %s game time (seed %u): level %d, chunks %d/%d, crafts %d/%d, pens %d/%d, houses %d/%d; "
      "idle %.1f s, longest idle %.1f s\n",
      completed ? "village complete" : "village NOT complete", Clock(gameSeconds).c_str(), seed, level,
      counts.chunks, counts.chunksTotal, counts.crafts, counts.craftsTotal, counts.pens, counts.pensTotal,
      counts.houses, counts.housesTotal, idleSeconds, longestIdleSeconds);
}

// The callback holds this and out, so the run must stay where it is in memory, and the stream
// open, for as long as goals can change. Setting it also makes the driver ask the planner for the
// words printed here.
void AutoplayRun::TraceGoals(std::FILE* out) {
  driver_.onGoal = [this, out](const std::string& event, const Goal& goal) {
    const auto at = player_.Position(engine_.scene()).value_or(engine::Vector3(0));
    std::fprintf(out, "%8.1f  %-11s %-11s %-40s %s (at %.1f %.1f, player %.1f %.1f)\n", engine_.clock().time,
                 event.c_str(), GoalKindName(goal.kind), goal.label.c_str(), goal.reason.c_str(),
                 goal.position.x, goal.position.z, at.x, at.z);
  };
}

AutoplayReport PlayToTheEnd(engine::Engine& engine, double minutes, std::uint32_t seed, std::FILE* trace,
                            bool followGuidance) {
  AutoplayRun run(engine, minutes, followGuidance);
  if (trace) run.TraceGoals(trace);
  constexpr float kStep = 1.0f / 60.0f;
  while (!run.Finished() && !engine.quitRequested) {
    // Steering comes first so that the frame runs with the new stick position. A quit request ends
    // the loop early, and the report then says not completed unless completion was already seen.
    run.BeforeFrame();
    engine.Frame(kStep);
  }
  return run.Report(seed);
}

}  // namespace play
