/*
 * Polls the village's progress twice a second and turns changes in it into a banner and a HUD
 * line. Update runs two timers on the frame time, one for the next count and one for the banner.
 * Count compares each result with the one before, and Celebrate runs only on the step from a house
 * standing to all houses down.
 */
#include "world/last_house_milestone.h"

#include "platform/device/vibrator.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "world/village_texts.h"

void LastHouseMilestone::Start() {
  if (banner) banner->SetActive(false);
  if (stillToDo) stillToDo->gameObject().SetActive(false);
}

void LastHouseMilestone::Update() {
  const double dt = engine::Time::deltaTime();
  sinceCount_ += dt;
  // The first Update counts at once, so the HUD line does not wait for the interval.
  if (!counted_ || sinceCount_ >= kCountSeconds) Count();
  if (bannerLeft_ > 0) {
    bannerLeft_ -= dt;
    if (bannerLeft_ <= 0 && banner) banner->SetActive(false);
  }
}

void LastHouseMilestone::Count() {
  sinceCount_ = 0;
  const VillageProgress progress = VillageProgress::Count(engine::Engine::Current().scene());
  const bool down = progress.AllHousesDown();
  // The first count only records the state: a village loaded with its houses already down gets the
  // HUD line but no banner.
  if (counted_ && down && !housesDown_ && !progress.Complete()) Celebrate();
  counted_ = true;
  housesDown_ = down;
  if (engine::UIText* line = stillToDo.get()) {
    const bool shown = down && !progress.Complete();
    if (shown)
      line->SetText(
          VillageTexts::StillToDo(progress.ChunksLeft(), progress.CraftsLeft(), progress.PensLeft()));
    if (line->gameObject().activeSelf() != shown) line->gameObject().SetActive(shown);
  }
}

void LastHouseMilestone::Celebrate() {
  if (bannerText) bannerText->SetText(VillageTexts::LastHouseDown());
  if (banner) banner->SetActive(true);
  bannerLeft_ = bannerSeconds;
  if (engine::ParticleSystem* sparks = burst.get()) sparks->Play();
  Tovax::HyperCasual::Vibrator::Instance().VibrateDefault();
}

VILLAGE_COMPONENT(LastHouseMilestone, fields) {
  fields.Field("banner", &LastHouseMilestone::banner)
      .Field("bannerText", &LastHouseMilestone::bannerText)
      .Field("stillToDo", &LastHouseMilestone::stillToDo)
      .Field("burst", &LastHouseMilestone::burst)
      .Field("bannerSeconds", &LastHouseMilestone::bannerSeconds, engine::fieldchecks::Between(0.1, 30));
}
