#pragma once
// A staged actor: 1.7 seconds after start she plays her "Break" animation and a particle effect.
#include "platform/anim/animator.h"
#include "platform/particles/particle_system.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class PromotionalFemale_A : public engine::Component {
 public:
  static constexpr float kBreakDelaySeconds = 1.7f;
  static constexpr const char* kBreakState = "Break";

  // Authored
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::ParticleSystem> ps;

  void Start() override;

 private:
  engine::Routine PlayBreak();
};
