#pragma once
// A villager living beside a house, as the house sees him: when the house collapses it sends each of its
// neighbours running (the house owns the routine). The village's villagers implement it.
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class HouseNeighbour : public engine::Component {
 public:
  // Runs off; the routine ends when he has gone.
  virtual engine::Routine Escape() = 0;
};
