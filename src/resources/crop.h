#pragma once
// A growing crop on a tile: watering grows its visible part to full size, harvesting shrinks it away
// with a burst of particles and removes it.
#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"

class Crop : public engine::Component {
 public:
  engine::Ref<engine::Transform> cropRenderer;
  engine::Ref<engine::ParticleSystem> particle;

  static constexpr float kScaleSeconds = 1.0f;

  void ScaleUp();
  // The particle effect is moved to the scene root first, so that it outlives the crop, and removes
  // itself once it has finished playing.
  void ScaleDown();
};
