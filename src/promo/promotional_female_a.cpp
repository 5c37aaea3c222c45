/*
 * Waits once after start, then sets off the break animation and the particles together. Each is
 * checked on its own, so a missing one is logged and the other still plays.
 */
#include "promo/promotional_female_a.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

VILLAGE_COMPONENT(PromotionalFemale_A, fields) {
  fields.Field("animator", &PromotionalFemale_A::animator).Field("ps", &PromotionalFemale_A::ps);
}

void PromotionalFemale_A::Start() {
  StartRoutine(PlayBreak());
}

engine::Routine PromotionalFemale_A::PlayBreak() {
  co_await engine::WaitForSeconds(kBreakDelaySeconds);
  if (engine::Animator* figure = animator.get())
    figure->Play(kBreakState);
  else
    engine::Log::Error("PromotionalFemale_A on " + gameObject().path() + ": animator is not set");
  if (engine::ParticleSystem* effect = ps.get())
    effect->Play();
  else
    engine::Log::Warning("PromotionalFemale_A on " + gameObject().path() + ": ps is not set");
}
