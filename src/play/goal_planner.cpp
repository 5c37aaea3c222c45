#include "play/goal_planner.h"

#include <algorithm>
#include <cmath>

namespace play {
namespace {

// Height is left out, so a target uphill counts as just as near as one on level ground.
float Flat(const engine::Vector3& a, const engine::Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

const char* BoardWord(BoardSpot::Kind kind) {
  switch (kind) {
    case BoardSpot::Kind::Chunk:
      return "land";
    case BoardSpot::Kind::Craft:
      return "rebuild";
    case BoardSpot::Kind::Pen:
      return "pen";
    case BoardSpot::Kind::Upgrade:
      return "upgrade";
  }
  return "board";
}

Goal GoalAt(GoalKind kind, const Zone& zone, const engine::Ref<engine::GameObject>& target, int tier) {
  Goal goal;
  goal.kind = kind;
  goal.position = zone.position;
  goal.reach = zone.reach;
  goal.zone = zone.box;
  goal.hasZone = zone.hasBox;
  goal.target = target;
  goal.tier = tier;
  return goal;
}

// What the unpaid boards still lack, the smallest shortfall first: the kinds worth gathering.
struct Want {
  CropType resource;
  int missing;
  // Points into situation.boards, so a Want is valid only while that vector lives and is not
  // changed.
  const BoardSpot* board;
};

std::vector<Want> Wants(const Situation& situation) {
  std::vector<Want> wants;
  for (const BoardSpot& board : situation.boards) {
    const int missing = board.price - board.held;
    if (board.price <= 0 || missing <= 0 || !board.gathered) continue;
    auto same =
        std::find_if(wants.begin(), wants.end(), [&](const Want& w) { return w.resource == board.resource; });
    if (same == wants.end())
      wants.push_back({board.resource, missing, &board});
    else if (missing < same->missing)
      *same = {board.resource, missing, &board};
  }
  std::stable_sort(wants.begin(), wants.end(),
                   [](const Want& a, const Want& b) { return a.missing < b.missing; });
  return wants;
}

// Extra distance charged to boards paid only with what is to spare (upgrades).
constexpr float kSpareBoardPenalty = 25;

// Extra distance charged per rank down the wants list, so a nearer circle for a later want can still win.
constexpr float kWantRankPenalty = 6;

}  // namespace

const char* GoalKindName(GoalKind kind) {
  switch (kind) {
    case GoalKind::PayBoard:
      return "PayBoard";
    case GoalKind::StrikeHouse:
      return "StrikeHouse";
    case GoalKind::Collect:
      return "Collect";
    case GoalKind::FillCircle:
      return "FillCircle";
    case GoalKind::Harvest:
      return "Harvest";
    case GoalKind::Smash:
      return "Smash";
  }
  return "?";
}

bool Goal::IsAt(const engine::Vector3& point, float margin) const {
  if (hasZone) {
    // Capping the inset at half the extents keeps a large margin from turning a narrow box inside
    // out.
    const float insetX = std::min(margin, zone.extents().x * 0.5f);
    const float insetZ = std::min(margin, zone.extents().z * 0.5f);
    if (point.x >= zone.min.x + insetX && point.x <= zone.max.x - insetX && point.z >= zone.min.z + insetZ &&
        point.z <= zone.max.z - insetZ)
      return true;
  }
  // Also reached when the point is outside the box or within its margin, so either test alone is
  // enough.
  return Flat(point, position) <= reach;
}

int Situation::Carried(CropType kind) const {
  const int index = static_cast<int>(kind);
  // A kind outside the array counts as none carried instead of reading past its end.
  return index >= 0 && index < kResourceKinds ? carried[index] : 0;
}

void GoalPlanner::AddPayments(const Situation& situation, const engine::Vector3& player,
                              std::vector<Goal>& out) const {
  for (const BoardSpot& board : situation.boards) {
    if (board.price <= 0 || board.held <= 0 || board.paused) continue;
    // A long walk is worth it with enough to finish the board; with less, gathering the rest comes
    // first (the walk is made once), unless nothing else is to be done.
    const bool worthTheWalk = board.held >= board.price || Flat(player, board.zone.position) <= kNearBoard;
    Goal goal = GoalAt(GoalKind::PayBoard, board.zone, board.target, worthTheWalk ? kTierPay : kTierOther);
    goal.resource = board.resource;
    goal.amountNeeded = board.price;
    if (words_) {
      goal.label = "Pay " + CropTypeName(board.resource) + " into " + board.name;
      goal.reason = std::string(BoardWord(board.kind)) + ": " + std::to_string(board.price) +
                    " still owed, " + std::to_string(board.held) + " carried";
    }
    // Boards that move the village on come before upgrades bought with coins to spare.
    if (!board.gathered) goal.distance = kSpareBoardPenalty;
    out.push_back(std::move(goal));
  }
}

void GoalPlanner::AddHouses(const Situation& situation, std::vector<Goal>& out) const {
  for (const HouseSpot& house : situation.houses) {
    if (house.hp <= 0 || house.guarded) continue;
    // Down to its guard a house only gives strikes; past it, the level-up.
    const bool finishing = house.hp <= 3 || situation.ExperienceFull();
    Goal goal =
        GoalAt(GoalKind::StrikeHouse, house.zone, house.target, finishing ? kTierLevelUp : kTierOther);
    goal.amountNeeded = house.hp;
    if (words_) {
      goal.label = "Strike " + house.name;
      goal.reason = finishing ? "experience full: bring it down for the next level"
                              : std::to_string(house.hp) + " hit points left";
    }
    out.push_back(std::move(goal));
  }
}

void GoalPlanner::AddPickups(const Situation& situation, const engine::Vector3& player,
                             std::vector<Goal>& out) const {
  const std::vector<Want> wants = Wants(situation);
  for (const PickupSpot& pickup : situation.pickups) {
    // Lodged up high (on a roof, in a tree), it never comes down to a player walking below.
    if (std::abs(pickup.position.y - player.y) > pickup.reach * 0.9f) continue;
    Zone zone;
    zone.position = pickup.position;
    zone.reach = 1.5f;
    const bool near = Flat(player, pickup.position) <= kNearPickup;
    // Far away, what a board lacks ranks with the circles that yield it: a field's spill lying
    // there blocks the next spill until someone comes for it.
    auto want = std::find_if(wants.begin(), wants.end(),
                             [&](const Want& w) { return w.resource == pickup.resource; });
    const bool wanted = !near && want != wants.end();
    Goal goal = GoalAt(GoalKind::Collect, zone, pickup.target,
                       near     ? kTierCollectNear
                       : wanted ? kTierWanted
                                : kTierFar);
    goal.resource = pickup.resource;
    goal.amountNeeded = pickup.amount;
    if (wanted) goal.distance = kWantRankPenalty * static_cast<float>(want - wants.begin());
    if (words_) {
      goal.label = "Collect " + CropTypeName(pickup.resource);
      goal.reason = wanted
                        ? CropTypeName(want->resource) + " for " + want->board->name + ", lying on the ground"
                        : "lying on the ground";
    }
    out.push_back(std::move(goal));
  }
}

void GoalPlanner::AddCircles(const Situation& situation, std::vector<Goal>& out) const {
  const std::vector<Want> wants = Wants(situation);
  for (const CircleSpot& circle : situation.circles) {
    const GoalKind kind = circle.cropPatch ? GoalKind::Harvest : GoalKind::FillCircle;
    auto want = circle.yields ? std::find_if(wants.begin(), wants.end(),
                                             [&](const Want& w) { return w.resource == *circle.yields; })
                              : wants.end();
    Goal goal = GoalAt(kind, circle.zone, circle.target, want != wants.end() ? kTierWanted : kTierOther);
    goal.resource = circle.yields;
    if (want != wants.end()) {
      goal.amountNeeded = want->missing;
      goal.distance = kWantRankPenalty * static_cast<float>(want - wants.begin());
    }
    if (words_) {
      goal.label = (circle.cropPatch ? "Harvest " : "Fill the circle at ") + circle.name;
      if (want != wants.end())
        goal.reason = CropTypeName(want->resource) + " for " + want->board->name + ": " +
                      std::to_string(want->missing) + " more needed";
      else
        goal.reason = circle.yields ? "experience and " + CropTypeName(*circle.yields) : "experience";
    }
    out.push_back(std::move(goal));
  }
}

void GoalPlanner::AddObstacles(const Situation& situation, std::vector<Goal>& out) const {
  for (const ObstacleSpot& obstacle : situation.obstacles) {
    Goal goal = GoalAt(GoalKind::Smash, obstacle.zone, obstacle.target, kTierOther);
    if (words_) {
      goal.label = "Smash " + obstacle.name;
      goal.reason = "experience";
    }
    out.push_back(std::move(goal));
  }
}

std::vector<Goal> GoalPlanner::Candidates(const Situation& situation, const engine::Vector3& player) const {
  std::vector<Goal> goals;
  AddHouses(situation, goals);
  AddPayments(situation, player, goals);
  AddPickups(situation, player, goals);
  AddCircles(situation, goals);
  AddObstacles(situation, goals);
  // `distance` may already hold a rank penalty; the straight distance is added to it, and the sort
  // key is (tier, distance) with scene order as the last word (stable sort).
  std::vector<float> keys;
  keys.reserve(goals.size());
  for (Goal& goal : goals) {
    keys.push_back(goal.distance + Flat(player, goal.position));
    goal.distance = Flat(player, goal.position);
  }
  std::vector<size_t> order(goals.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (goals[a].tier != goals[b].tier) return goals[a].tier < goals[b].tier;
    return keys[a] < keys[b];
  });
  std::vector<Goal> sorted;
  sorted.reserve(goals.size());
  for (size_t index : order) sorted.push_back(std::move(goals[index]));
  return sorted;
}

std::optional<Goal> GoalPlanner::Next(const Situation& situation, const engine::Vector3& player,
                                      const Filter& skip) const {
  // The loop keeps the returned list alive, so a goal can be moved out of it. An empty filter
  // skips nothing.
  for (Goal& goal : Candidates(situation, player))
    if (!skip || !skip(goal)) return std::move(goal);
  return std::nullopt;
}

bool GoalPlanner::StillOpen(const Goal& goal, const Situation& situation) {
  if (!goal.target) return false;
  GoalPlanner planner;
  planner.SetWords(false);
  for (const Goal& candidate : planner.Candidates(situation, goal.position))
    if (candidate.target == goal.target && candidate.kind == goal.kind) return true;
  return false;
}

}  // namespace play
