/*
 * Wears a house down strike by strike and plays its collapse. TryAttackHouse lowers the hit
 * points, updates the text and smoke, and at 0 starts a routine that sends the family and
 * neighbours away, bursts the house, raises OnEnabledCraft for the rebuild and ends with the
 * stage's cinema view. Initialize must set the hit points first; SetStage and SetAdjust supply the
 * optional stage and analytics that the end of the house uses.
 */
#include "world/house.h"

#include <algorithm>
#include <string>

#include "platform/loop/engine.h"
#include "platform/physics/fracture_world.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "world/house_neighbour.h"
#include "world/stage.h"
#include "world/world_manager.h"

namespace {
// Leaves a running effect alone, so that repeated strikes don't restart the smoke.
void PlayIfStopped(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect && !effect->isPlaying()) effect->Play();
}
void Play(const engine::Ref<engine::ParticleSystem>& effect) {
  if (effect) effect->Play();
}
void MoveTo(const engine::Ref<engine::Transform>& figure, const engine::Ref<engine::Transform>& goal,
            float seconds) {
  if (figure && goal) engine::Tweens::Move(*figure, goal->position(), seconds).SetEase(engine::Ease::Linear);
}
}  // namespace

engine::Multicast<House*> House::OnBurst;

void House::ShowHp() {
  if (hpText) hpText->SetText(std::to_string(currentHp) + "/" + std::to_string(initialHp));
}

void House::Initialize(int loadedPrice) {
  currentHp = loadedPrice;
  ShowHp();
  if (currentHp <= 0) {
    UnLock();
  } else {
    if (unlockedElements) unlockedElements->SetActive(false);
    if (lockedElements) lockedElements->SetActive(true);
  }
  SetSubTaskGroup();
  // Brings back the smoke that matches the loaded damage, without waiting for a strike.
  PlaySmokeParticle();
}

void House::SetSubTaskGroup() {
  // Cleared first so that a second Initialize doesn't list the same people twice. Only direct
  // children of the group are looked at.
  neighborhoods.clear();
  if (!subTaskGroup) return;
  for (engine::Transform* child : subTaskGroup->children())
    if (auto* person = child->gameObject().GetComponent<HouseNeighbour>()) neighborhoods.emplace_back(person);
}

// Smoke builds up with damage, using whole-number division. With 10 initial hit points, smoke1
// starts at 9, smoke3 at 5 and smoke2 at 3.
void House::PlaySmokeParticle() {
  if (currentHp != initialHp) PlayIfStopped(smoke1);
  if (currentHp <= initialHp / 3) PlayIfStopped(smoke2);
  if (currentHp <= initialHp / 2) PlayIfStopped(smoke3);
}

void House::TryAttackHouse(int damage) {
  WorldManager* manager = WorldManager::Instance.get();
  // While the experience is below the level's maximum, the last 3 hit points are guarded. At 5 hit
  // points a strike of 10 leaves 1, and the next strike only shows the popup; with enough
  // experience the same strike of 10 leaves 0 and the house collapses.
  const bool expShort = manager && manager->GetExp() < manager->GetCurrentLevelMaxExpSO();
  if (currentHp <= 3 && expShort) {
    if (popup) popup->SetActive(true);
    return;
  }
  if (popup) popup->SetActive(false);
  // A house already at 0 must not collapse or pay out a second time.
  if (currentHp <= 0) return;
  // A strong strike (an upgraded player) from above the guarded range stops at 1 while the
  // experience is short: a house felled before the level's maximum could never raise the level.
  currentHp = std::clamp(currentHp - damage, expShort ? 1 : 0, 999);
  if (houseObject)
    engine::Tweens::ShakePosition(*houseObject, 1, strength, vibrato, 1, false, true,
                                  engine::ShakeRandomness::Full);
  // Called once the hit points are lowered, so the manager can read the new value.
  if (manager) manager->HouseHpChangedCallback();
  ShowHp();
  PlaySmokeParticle();
  if (currentHp > 0) return;
  // This only starts the routine; the experience and the analytics event below don't wait for the
  // burst.
  CollapseHouse();
  if (manager) manager->AddExp(10, true);
  if (adjustWrapper) adjustWrapper->SendClearStage(adjustCount);
}

void House::CollapseHouse() {
  StartRoutine(EvacuatePeoples());
}

// Uses the authored exploder if there is one, otherwise the general fracture. Without a house
// object nothing bursts and OnBurst is not raised.
void House::DestroyHouse() {
  if (!houseObject) return;
  if (exploder)
    exploder->Burst(houseObject->gameObject());
  else
    engine::Fracture::Burst(houseObject->gameObject());
  OnBurst.Invoke(this);
}

// Counted from the start, the kid leaves at about 0.1 s, the mother at 0.4 s, the neighbours and
// father at 0.6 s. The house bursts at 1.6 s, the rebuild is enabled at 2.6 s, and the model is
// switched off at 8.7 s, before the 9 and 10 second walks are over.
engine::Routine House::EvacuatePeoples() {
  Play(respawnParticle);
  co_await engine::WaitForSeconds(0.1);
  if (model) model->gameObject().SetActive(true);
  MoveTo(kid, escapePos1, 10);
  co_await engine::WaitForSeconds(0.3);
  MoveTo(mother, escapePos2, 10);
  co_await engine::WaitForSeconds(0.2);
  for (const auto& neighbour : neighborhoods)
    if (neighbour) StartRoutine(neighbour->Escape());
  MoveTo(father, escapePos3, 9);
  engine::InvokeScheduler& invokes = engine::Engine::Current().invokes();
  // Scheduled rather than awaited, so the burst and the rebuild run during the 8 second wait
  // below. The one-second gap between them lets the house burst before the site appears.
  invokes.Add(this, "DestroyHouse", 1, 0, true, [this] {
    DestroyHouse();
    if (lockedElements) lockedElements->SetActive(false);
  });
  invokes.Add(this, "OnEnabledCraft", 2, 0, true, [this] { OnEnabledCraft.Invoke(); });
  co_await engine::WaitForSeconds(8);
  Play(fadeparticle);
  co_await engine::WaitForSeconds(0.1);
  if (model) model->gameObject().SetActive(false);
  if (stage) StartRoutine(stage->DisplayCinemaView());
}

void House::UnLock() {
  if (unlockedElements) unlockedElements->SetActive(true);
  if (lockedElements) lockedElements->SetActive(false);
}

// Hides the house without burst or event, for an area loaded with its house already destroyed.
void House::DestoryedHouse() {
  if (houseObject) houseObject->gameObject().SetActive(false);
}

void House::SetStage(Stage* value) {
  stage.Reset(value);
}

// The index is kept only to be sent with the clear event when the house falls.
void House::SetAdjust(Tovax::HyperCasual::AdjustWrapper* adjust, int index) {
  adjustWrapper.Reset(adjust);
  adjustCount = index;
}

VILLAGE_COMPONENT(House, fields) {
  fields.Field("initialHp", &House::initialHp)
      .Field("houseObject", &House::houseObject)
      .Field("smoke1", &House::smoke1)
      .Field("smoke2", &House::smoke2)
      .Field("smoke3", &House::smoke3)
      .Field("hpText", &House::hpText)
      .Field("unlockedElements", &House::unlockedElements)
      .Field("lockedElements", &House::lockedElements)
      .Field("respawnParticle", &House::respawnParticle)
      .Field("fadeparticle", &House::fadeparticle)
      .Field("model", &House::model)
      .Field("father", &House::father)
      .Field("mother", &House::mother)
      .Field("kid", &House::kid)
      .Field("escapePos1", &House::escapePos1)
      .Field("escapePos2", &House::escapePos2)
      .Field("escapePos3", &House::escapePos3)
      .Field("popup", &House::popup)
      .Field("exploder", &House::exploder)
      .Field("subTaskGroup", &House::subTaskGroup)
      .Field("strength", &House::strength)
      .Field("vibrato", &House::vibrato);
}
