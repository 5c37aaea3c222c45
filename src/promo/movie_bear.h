#pragma once
// The bear of staged shots: it smashes every intact disruption object it walks into, swinging its attack
// layer through the player character's animation driver (the layer stays on once switched on). The
// strike moment of its attack animation calls PlayHitParticle.
#include <string>

#include "platform/anim/animation_event_receiver.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "village/player_animation.h"

class movieBear : public engine::Component, public engine::AnimationEventReceiver {
 public:
  // Authored
  engine::Ref<PlayerAnimation> playerAnimator;
  engine::Ref<engine::ParticleSystem> hitPs;

  void PlayHitParticle();
  void OnTriggerEnter(engine::Collider& other) override;
  bool OnAnimationEvent(const std::string& function) override;
};
