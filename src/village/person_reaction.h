#pragma once
// A villager beside a fill-circle task, reacting when the task completes. This holds the part a house
// needs: the villager's flight when its house is destroyed.
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

class PersonReaction : public engine::Component {
 public:
  engine::Ref<engine::Transform> people;
  engine::Ref<engine::ParticleSystem> whamPs;
  float speed = 4;
  // Set once the villager has fled.
  bool enbaledEscape = false;

  // Runs off: faster, marked as fled, a "wham" burst, the figure gone; ends a second later.
  engine::Routine Escape();
};
