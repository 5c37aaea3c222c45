/*
 * Compares each observation with the one before it and, when the player made progress, closes the
 * stretch since the last progress. Long enough stretches add to two idle totals, one for the run
 * and one for the current level; a level-up stores the level's figures in a LevelMark and zeroes
 * them. Observations must come in time order, and Finish once after the last, since it adds the
 * open stretch without moving lastProgress_.
 */
#include "play/progress_tracker.h"

#include <algorithm>
#include <cmath>

namespace play {

namespace {

// Standing in the zone, with a little slack for the player's own size.
bool InZone(const Zone& zone, const engine::Vector3& point) {
  constexpr float kSlack = 0.6f;
  // Height is ignored. A point outside the box can still pass the distance test below.
  if (zone.hasBox && point.x >= zone.box.min.x - kSlack && point.x <= zone.box.max.x + kSlack &&
      point.z >= zone.box.min.z - kSlack && point.z <= zone.box.max.z + kSlack)
    return true;
  return std::hypot(point.x - zone.position.x, point.z - zone.position.z) <= zone.reach + kSlack;
}

template <class Spot>
const Spot* Find(const std::vector<Spot>& spots, const engine::Ref<engine::GameObject>& target) {
  for (const Spot& spot : spots)
    if (spot.target == target) return &spot;
  return nullptr;
}

}  // namespace

bool ProgressTracker::Progressed(const Situation& before, const Situation& now,
                                 const engine::Vector3& player) {
  // Pick-ups raise what is carried, payments lower it.
  if (now.carried != before.carried) return true;
  for (const HouseSpot& house : before.houses) {
    if (!InZone(house.zone, player)) continue;
    const HouseSpot* later = Find(now.houses, house.target);
    // The reader lists no house without hit points, so one missing from the new situation counts
    // as progress too.
    if (!later || later->hp < house.hp) return true;
  }
  for (const CircleSpot& circle : before.circles) {
    if (!InZone(circle.zone, player)) continue;
    const CircleSpot* later = Find(now.circles, circle.target);
    if (!later || later->fill > circle.fill) return true;
  }
  for (const ObstacleSpot& obstacle : before.obstacles)
    if (InZone(obstacle.zone, player) && !Find(now.obstacles, obstacle.target)) return true;
  return false;
}

void ProgressTracker::CloseStretch(double now) {
  const double gap = now - lastProgress_;
  // A gap of 1.5 seconds adds no idle time but still competes for the longest; one of 5 adds all
  // 5.
  if (gap >= kIdleGrace) {
    idleSeconds_ += gap;
    levelIdle_ += gap;
  }
  longestIdle_ = std::max(longestIdle_, gap);
  levelLongest_ = std::max(levelLongest_, gap);
  lastProgress_ = now;
}

void ProgressTracker::Observe(const Situation& situation, const engine::Vector3& player, double now) {
  const VillageCounts& counts = situation.village;
  counts_ = counts;
  if (!started_) {
    started_ = true;
    last_ = situation;
    level_ = situation.level;
    lastProgress_ = now;
    return;
  }
  if (Progressed(last_, situation, player)) CloseStretch(now);
  last_ = situation;
  if (level_ < 1) level_ = situation.level;  // the world manager had not started yet
  // A jump from level 2 to 4 leaves a single mark, for level 4.
  if (situation.level > level_) {
    level_ = situation.level;
    LevelMark mark;
    mark.level = level_;
    mark.gameSeconds = now;
    mark.chunks = counts.chunks;
    mark.crafts = counts.crafts;
    mark.pens = counts.pens;
    mark.idleSeconds = levelIdle_;
    mark.longestIdleSeconds = levelLongest_;
    levels_.push_back(mark);
    levelIdle_ = levelLongest_ = 0;
  }
}

void ProgressTracker::Finish(double now) {
  const double gap = now - lastProgress_;
  if (gap >= kIdleGrace) {
    idleSeconds_ += gap;
    levelIdle_ += gap;
  }
  longestIdle_ = std::max(longestIdle_, gap);
  levelLongest_ = std::max(levelLongest_, gap);
}

}  // namespace play
