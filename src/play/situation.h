#pragma once
// What the goal planner knows of the village at one moment: plain values read from the scene (see
// SituationReader), so that choices can be worked out, and tested, without a running game.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "resources/crop_type.h"
#include "world/village_progress.h"

namespace play {

inline constexpr int kResourceKinds = 5;

// A place the player stands in: its trigger box when there is one, else a point and a reach.
struct Zone {
  engine::Vector3 position{0};
  float reach = 1;
  engine::Bounds box;
  bool hasBox = false;
};

struct BoardSpot {
  enum class Kind { Chunk = 0, Craft = 1, Pen = 2, Upgrade = 3 };
  Kind kind = Kind::Chunk;
  std::string name;
  Zone zone;
  engine::Ref<engine::GameObject> target;
  CropType resource = CropType::Coin;
  int price = 0;         // units still owed (the current step's, for a craft)
  int held = 0;          // units of `resource` the payer can give now
  bool paused = false;   // refuses payments for a moment (a craft between steps)
  bool gathered = true;  // worth gathering for; false: bought only with what is to spare (upgrades)
};

struct HouseSpot {
  std::string name;
  Zone zone;
  engine::Ref<engine::GameObject> target;
  int hp = 0;
  bool guarded = false;  // at its last hit points, which hold until the level's experience is full
};

struct CircleSpot {
  std::string name;
  Zone zone;
  engine::Ref<engine::GameObject> target;
  std::optional<CropType> yields;  // the resource its completion spills, if any
  int yieldCount = 0;
  bool cropPatch = false;  // a crop patch (harvested) rather than a villager or a scene
  float fill = 0;          // 0 to 1
};

struct PickupSpot {
  engine::Vector3 position{0};
  engine::Ref<engine::GameObject> target;
  CropType resource = CropType::Coin;
  int amount = 1;
  float reach = 3.5f;  // it comes to a player this near, counted in height too
};

struct ObstacleSpot {
  std::string name;
  Zone zone;
  engine::Ref<engine::GameObject> target;
};

// How much of the village is done, counted over every board and house, shown or not (the village's
// own definition of complete).
using VillageCounts = VillageProgress;

struct Situation {
  std::array<int, kResourceKinds> carried{};  // inventory per resource kind
  int level = 1;
  int exp = 0;
  int levelMaxExp = 0;  // 0: the last level, nothing more to fill
  std::vector<BoardSpot> boards;
  std::vector<HouseSpot> houses;
  std::vector<CircleSpot> circles;
  std::vector<PickupSpot> pickups;
  std::vector<ObstacleSpot> obstacles;
  VillageCounts village;
  // Where the player stands, from whoever keeps track of the player (the autoplay run's PlayerFinder); none
  // while there is no player, or nobody said.
  std::optional<engine::Vector3> player;

  int Carried(CropType kind) const;
  bool ExperienceFull() const { return levelMaxExp > 0 && exp >= levelMaxExp; }
};

}  // namespace play
