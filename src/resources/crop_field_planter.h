#pragma once
// Plants a crop field when the scene starts: every tile is sown (and, with `water`, watered) once the
// field has gathered its tiles, so that a village begins with a growing field.
//
// With `regrow`, a ripe crop that was taken from its tile (the carried stack switches it off when the
// player walks into it) grows back: `regrowSeconds` after it went, a seedling is sown on the same tile,
// and `ripenSeconds` later it grows to full size and can be taken again. The seedling cannot be taken
// while it grows. The tile keeps its watered soil throughout and the field's counters do not move, so
// nothing is announced a second time.
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class CropField;
class CropTile;

class CropFieldPlanter : public engine::Component {
 public:
  bool water = true;
  bool regrow = true;
  float regrowSeconds = 8.0f;
  float ripenSeconds = 3.0f;

  void Start() override;
  void Update() override;

 private:
  CropField* Field();
  engine::Routine PlantAfterTheFieldStarted();
  engine::Routine Replant(engine::Ref<CropTile> tile);
  // True when the tile is ripe but its crop was taken (switched off) or destroyed.
  static bool CropTaken(const CropTile& tile);

  bool planted_ = false;
  std::vector<float> takenSeconds_;  // per tile, in the field's tile order
};
