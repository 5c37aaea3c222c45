#pragma once
// The four walls of an area. A configuration's bit k is set when the neighbour on side k is open:
// bit 0 front (+z), bit 1 right (+x), bit 2 back (-z), bit 3 left (-x). A wall shows while its bit is clear.
#include "platform/scene/game_object.h"

class AreaWalls : public engine::Component {
 public:
  engine::Ref<engine::GameObject> frontWall;
  engine::Ref<engine::GameObject> rightWall;
  engine::Ref<engine::GameObject> backWall;
  engine::Ref<engine::GameObject> leftWall;

  void Configiure(int configuration);
  // True when bit k of the configuration is clear (the shift count is taken modulo 32).
  static bool IsKthBisSet(int configuration, int k);
};
