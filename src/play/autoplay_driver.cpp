/*
 * Turns readings of the village into joystick movement at two rates. Think runs every few frames
 * and decides about the goal: it refreshes, drops, replaces or shuns it, using the planner's
 * candidates and a watch on whether standing there has any effect. Steer runs before every frame
 * and walks to that goal, planning paths and watching for a player who does not move. Both work on
 * goal_, spot_ and pathTime_, and either may clear the goal, so code after a watch call must test
 * goal_ again.
 */
#include "play/autoplay_driver.h"

#include <cmath>
#include <limits>

#include "platform/nav/nav_mesh.h"

namespace play {
namespace {

float Flat(const engine::Vector3& a, const engine::Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// Goals that are done by walking onto the thing rather than standing in a zone.
bool WalkOnto(GoalKind kind) {
  return kind == GoalKind::Collect || kind == GoalKind::Smash;
}

bool Works(GoalKind kind) {
  return kind == GoalKind::FillCircle || kind == GoalKind::Harvest;
}

// Minus infinity as the time of the last plan makes the repath interval count as over, which
// forces a new path at the next walking step.
constexpr double kNever = -std::numeric_limits<double>::infinity();

}  // namespace

// Compares only the target, so a shunned object is left alone under every goal kind until its
// entry runs out.
bool AutoplayDriver::IsShunned(const Goal& goal, double now) const {
  for (const Shunned& entry : shunned_)
    if (entry.until > now && entry.target == goal.target) return true;
  return false;
}

void AutoplayDriver::Shun(const Goal& goal, double now) {
  // Expired entries and those whose object is gone are swept out here, so the list does not keep
  // growing over a long run.
  std::erase_if(shunned_, [now](const Shunned& entry) { return entry.until <= now || !entry.target; });
  shunned_.push_back({goal.target, now + kShunSeconds});
}

// A goal the planner no longer offers may still be worth staying at: a craft between two steps
// takes payments again in a moment.
bool AutoplayDriver::StillWorthIt(const Goal& goal, const Situation& situation) const {
  if (goal.kind != GoalKind::PayBoard) return false;
  for (const BoardSpot& board : situation.boards)
    if (board.target == goal.target) return board.paused && board.held > 0 && board.price > 0;
  return false;
}

// Matches on target and kind and returns the newer copy, so position and tier stay current while
// the goal's timers and counters carry on.
std::optional<Goal> AutoplayDriver::Refreshed(const Goal& goal, const std::vector<Goal>& candidates) const {
  for (const Goal& candidate : candidates)
    if (candidate.target == goal.target && candidate.kind == goal.kind) return candidate;
  return std::nullopt;
}

void AutoplayDriver::Drop(const char* why) {
  // The callback gets the goal by reference, so it has to run before the reset.
  if (goal_ && onGoal) onGoal(why, *goal_);
  goal_.reset();
}

// Everything counted or timed per goal starts again here; a leftover spot_ would send the player
// to a spot of the previous goal. Replacing a goal this way reports only the take, not a drop.
void AutoplayDriver::Take(Goal goal, double now) {
  goal_ = std::move(goal);
  goalSince_ = now;
  if (onGoal) onGoal("take", *goal_);
  ++goalsTaken_;
  goalStucks_ = 0;
  effect_.reset();
  spot_.reset();
  spotsTried_ = 0;
  pathTime_ = kNever;
  stuckWatch_.Reset();
}

void AutoplayDriver::Think(const Situation& situation, double now) {
  const std::optional<engine::Vector3>& at = situation.player;
  if (!at) return;
  // The goals' words are only for a trace of the run.
  planner_.SetWords(static_cast<bool>(onGoal));
  const std::vector<Goal> candidates = planner_.Candidates(situation, *at);
  if (goal_) {
    if (std::optional<Goal> fresh = Refreshed(*goal_, candidates))
      goal_ = std::move(*fresh);
    else if (!StillWorthIt(*goal_, situation))
      Drop("done");
  }
  if (goal_ && WalkOnto(goal_->kind) && now - goalSince_ >= kWalkOntoSeconds) {
    Shun(*goal_, now);
    Drop("not had");
  }
  if (goal_) WatchForEffect(situation, *at, now);
  // The planner's order decides: the first candidate not shunned wins. A goal shunned earlier in
  // this call is already passed over.
  const Goal* best = nullptr;
  for (const Goal& candidate : candidates)
    if (!IsShunned(candidate, now)) {
      best = &candidate;
      break;
    }
  if (!best) return;
  if (!goal_) {
    Take(*best, now);
    return;
  }
  if (best->target == goal_->target || best->tier >= goal_->tier) return;
  if (now - goalSince_ < kKeepSeconds && best->tier != GoalPlanner::kTierLevelUp) return;
  // A circle being filled is finished first unless the level can be completed.
  if (Works(goal_->kind) && goal_->IsAt(*at) && best->tier != GoalPlanner::kTierLevelUp) return;
  Take(*best, now);
}

void AutoplayDriver::PlanPath(const engine::Vector3& from, double now) {
  pathTime_ = now;
  const engine::Vector3 target = WalkTarget();
  pathGoal_ = target;
  corner_ = 1;
  if (!engine::NavMesh::CalculatePath(from, target, engine::NavMesh::AllAreas, path_) ||
      path_.status == engine::NavMeshPathStatus::PathInvalid || path_.corners.empty()) {
    // No mesh here: head straight for it.
    path_.corners = {from, target};
    return;
  }
  if (path_.status == engine::NavMeshPathStatus::PathPartial) {
    const engine::Vector3 end = path_.corners.back();
    // With a reach of 1, a partial path ending up to 2.5 from the goal is still followed.
    if (!goal_->IsAt(end, 0) && Flat(end, goal_->position) > goal_->reach + 1.5f) {
      // The mesh knows no way in; a person would try the straight line. Should that fail as well,
      // the stuck watch gives the goal up.
      ++unreachable_;
      path_.corners = {from, target};
    }
  }
}

engine::Vector2 AutoplayDriver::Heading(const engine::Vector3& from) {
  while (corner_ < path_.corners.size() && Flat(from, path_.corners[corner_]) < kCornerReached) ++corner_;
  const engine::Vector3 toward = corner_ < path_.corners.size() ? path_.corners[corner_] : WalkTarget();
  engine::Vector2 heading(toward.x - from.x, toward.z - from.z);
  const float length = glm::length(heading);
  if (length < 0.05f) return engine::Vector2(0);
  return heading / length;
}

void AutoplayDriver::WatchForStuck(const engine::Vector3& at, bool steering, double now) {
  if (!stuckWatch_.Stuck(at, steering, now)) return;
  ++stucks_;
  // The first three times lead to a sidestep; the fourth gives the goal up.
  if (++goalStucks_ >= kStucksBeforeGivingUp) {
    Shun(*goal_, now);
    Drop("stuck");
    return;
  }
  // Step to one side (alternating), then find the way again.
  const engine::Vector2 ahead = Heading(at);
  const float side = goalStucks_ % 2 ? 1.0f : -1.0f;
  // A quarter turn of the heading: ahead (0, 1) becomes (-1, 0) the first and third time, (1, 0)
  // the second.
  sidestep_ = engine::Vector2(-ahead.y, ahead.x) * side;
  if (sidestep_ == engine::Vector2(0)) sidestep_ = engine::Vector2(side, 0);
  sidestepUntil_ = now + kSidestepSeconds;
  pathTime_ = kNever;
}

bool AutoplayDriver::Arrived(const engine::Vector3& at) const {
  if (spot_) return Flat(at, *spot_) <= 0.3f;
  return goal_->IsAt(at);
}

namespace {

// What a goal's effect is measured by, larger being better; none for goals done by walking onto them.
std::optional<float> EffectMeasure(const Goal& goal, const Situation& situation) {
  auto find = [&](const auto& spots) -> decltype(&spots.front()) {
    for (const auto& spot : spots)
      if (spot.target == goal.target) return &spot;
    return nullptr;
  };
  switch (goal.kind) {
    case GoalKind::PayBoard:
      // Negated so that paying raises the measure: a price going from 30 to 25 moves it from -30
      // to -25.
      if (const BoardSpot* board = find(situation.boards)) return -static_cast<float>(board->price);
      return std::nullopt;
    case GoalKind::FillCircle:
    case GoalKind::Harvest:
      if (const CircleSpot* circle = find(situation.circles)) return circle->fill;
      return std::nullopt;
    case GoalKind::StrikeHouse:
      if (const HouseSpot* house = find(situation.houses)) return -static_cast<float>(house->hp);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

bool Paused(const Goal& goal, const Situation& situation) {
  for (const BoardSpot& board : situation.boards)
    if (board.target == goal.target) return board.paused;
  return false;
}

// The spots of a zone tried in turn: its centre, then toward each corner.
engine::Vector3 SpotOf(const Goal& goal, int index) {
  if (!goal.hasZone || index == 0) return goal.position;
  const engine::Vector3 half = goal.zone.extents() * 0.55f;
  // Index 1 is (+x, +z), 2 (-x, +z), 3 (-x, -z) and 4 (+x, -z), so the player goes round the zone
  // rather than across it.
  const float signX = (index == 1 || index == 4) ? 1.0f : -1.0f;
  const float signZ = (index <= 2) ? 1.0f : -1.0f;
  return {goal.zone.center().x + signX * half.x, goal.position.y, goal.zone.center().z + signZ * half.z};
}

}  // namespace

void AutoplayDriver::WatchForEffect(const Situation& situation, const engine::Vector3& at, double now) {
  const std::optional<float> measure = EffectMeasure(*goal_, situation);
  // The clock runs only while the player stands in place and the board is not paused; walking or a
  // pause restarts it.
  if (!measure || !Arrived(at) || Paused(*goal_, situation)) {
    effect_ = measure;
    effectSince_ = now;
    return;
  }
  if (!effect_ || *measure > *effect_) {
    effect_ = measure;
    effectSince_ = now;
    return;
  }
  const double patience = goal_->kind == GoalKind::StrikeHouse ? kNoStrikeSeconds : kNoEffectSeconds;
  if (now - effectSince_ < patience) return;
  // The centre is spot 0 and four corners follow, so the fifth failure gives up: with 2 s of
  // patience, after at least 10 s without effect.
  if (++spotsTried_ >= kSpotsToTry) {
    Shun(*goal_, now);
    Drop("no effect");
    return;
  }
  ++spotChanges_;
  spot_ = SpotOf(*goal_, spotsTried_);
  effectSince_ = now;
  pathTime_ = kNever;
}

void AutoplayDriver::Steer(const std::optional<engine::Vector3>& at, double now) {
  if (!at || !goal_) {
    stuckWatch_.Reset();
    stick_.Feed(engine::Vector2(0));
    return;
  }
  // During a sidestep neither the path nor the stuck watch is touched; the path is planned again
  // afterwards.
  if (now < sidestepUntil_) {
    stick_.Feed(sidestep_);
    return;
  }
  engine::Vector2 heading(0);
  if (Arrived(*at)) {
    // Being within reach is not yet being on the thing, so the walk goes on to its centre. The 0.2
    // limit also keeps normalize from a zero vector.
    if (WalkOnto(goal_->kind) && Flat(*at, goal_->position) > 0.2f) {
      heading = glm::normalize(engine::Vector2(goal_->position.x - at->x, goal_->position.z - at->z));
    }
  } else {
    if (now - pathTime_ >= kRepathSeconds || Flat(pathGoal_, WalkTarget()) > 1.0f) PlanPath(*at, now);
    if (goal_) heading = Heading(*at);
  }
  // A zero heading tells the watch that standing still is intended. The call may drop the goal,
  // hence the test on the next line.
  if (goal_) WatchForStuck(*at, heading != engine::Vector2(0), now);
  stick_.Feed(goal_ ? heading : engine::Vector2(0));
}

}  // namespace play
