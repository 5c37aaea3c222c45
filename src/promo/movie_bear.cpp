/*
 * Answers two separate callbacks: touching an intact obstacle starts the attack swing and the
 * obstacle's own smash routine, while the animation event plays the hit particles. Nothing here
 * ties the particles to a particular obstacle.
 */
#include "promo/movie_bear.h"

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "village/disruption_object.h"
#include "village/tags.h"

VILLAGE_COMPONENT(movieBear, fields) {
  fields.Field("playerAnimator", &movieBear::playerAnimator).Field("hitPs", &movieBear::hitPs);
}

void movieBear::PlayHitParticle() {
  if (engine::ParticleSystem* effect = hitPs.get()) effect->Play();
}

bool movieBear::OnAnimationEvent(const std::string& function) {
  // Other event names return false, which reports them as not handled here.
  if (function != "PlayHitParticle") return false;
  PlayHitParticle();
  return true;
}

void movieBear::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::kDisruptionObject)) return;
  // An obstacle that was smashed and has not grown back has its first child hidden.
  engine::Transform& obstacle = other.transform();
  // An obstacle without children is passed over too, since its state cannot be read.
  if (obstacle.childCount() == 0 || !obstacle.GetChild(0)->gameObject().activeSelf()) return;
  auto* target = other.gameObject().GetComponent<DisruptionObject>();
  if (!target) {
    engine::Log::Error("movieBear: " + other.gameObject().path() + " is tagged " + Tags::kDisruptionObject +
                       " but has no DisruptionObject");
    return;
  }
  if (PlayerAnimation* animation = playerAnimator.get()) animation->PlayAttackAnimation();
  // The routine is the obstacle's, but it is started on the bear's component.
  StartRoutine(target->DestroyObject());
}
