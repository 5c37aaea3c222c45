#pragma once
// One thing the player can do next in the village, and where: the answer of the goal planner, shared
// by the autoplay driver and the next-goal arrow.
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "resources/crop_type.h"

namespace play {

enum class GoalKind {
  PayBoard = 0,     // stand at a price board (chunk, craft, pen, upgrade) while carrying its resource
  StrikeHouse = 1,  // stand in a house's strike zone
  Collect = 2,      // walk to a pick-up (or produce) lying on the ground
  FillCircle = 3,   // stand in an open task circle until it fills
  Harvest = 4,      // stand in the circle of a crop patch until it fills and the crops spill out
  Smash = 5,        // walk into an obstacle
};

const char* GoalKindName(GoalKind kind);

struct Goal {
  GoalKind kind = GoalKind::FillCircle;
  // Where to go: the centre of the zone on the ground.
  engine::Vector3 position{0};
  // The player is there within this horizontal distance of `position` ...
  float reach = 1;
  // ... or inside this box (the zone's trigger, when it has one; `hasZone`).
  engine::Bounds zone;
  bool hasZone = false;
  // The object the goal is about (board, house, circle, pick-up); empty once it is gone.
  engine::Ref<engine::GameObject> target;
  // The resource the goal pays or brings in, and how many units are still needed for the board the
  // goal serves (a board's remaining price; a circle: what its board still lacks; a house: hit points).
  std::optional<CropType> resource;
  int amountNeeded = 0;
  // Short words for people: what ("Pay Cabbage into CarrotField") and why ("12 still owed").
  std::string label;
  std::string reason;
  // Rank among the candidates (lower is more urgent) and straight distance from the player.
  int tier = 0;
  float distance = 0;

  // Horizontal test against the zone (shrunk by `margin`) or the reach.
  bool IsAt(const engine::Vector3& point, float margin = 0.25f) const;
};

}  // namespace play
