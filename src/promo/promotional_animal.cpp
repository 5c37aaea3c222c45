/*
 * Init turns the authored state into an action and runs it. The crossing is then left to a tween,
 * and trigger contacts on the way handle the cabbages independently of it.
 */
#include "promo/promotional_animal.h"

#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "resources/inventory_manager.h"
#include "village/state_out_of_range.h"
#include "village/tags.h"

VILLAGE_COMPONENT(PromotionalAnimal, fields) {
  fields.Field("currentState", &PromotionalAnimal::currentState)
      .Field("characterController", &PromotionalAnimal::characterController)
      .Field("duration", &PromotionalAnimal::duration);
}

void PromotionalAnimal::Init(const engine::Vector3& end) {
  // Stored first, because the routine started below reads it to set up the tween.
  endPos = end;
  // The first call picks the action and the second runs it, so an unsupported state throws before
  // anything has started.
  StateIO()();
}

std::function<void()> PromotionalAnimal::StateIO() {
  switch (currentState) {
    case state::AcrossFarm:
      return [this] { StartRoutine(AcrossFarm()); };
    default:
      throw StateOutOfRange("PromotionalAnimal", static_cast<int>(currentState));
  }
}

engine::Routine PromotionalAnimal::AcrossFarm() {
  // The tween carries on after this routine ends a frame later. Linear easing keeps the pace even:
  // 10 units in 5 seconds is 2 units a second.
  if (engine::CharacterMover* mover = characterController.get())
    engine::Tweens::MoveX(mover->transform(), endPos.x, duration).SetEase(engine::Ease::Linear);
  else
    engine::Log::Error("PromotionalAnimal on " + gameObject().path() + ": characterController is not set");
  co_await engine::NextFrame();
}

void PromotionalAnimal::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::kCabbage)) return;
  // The cabbage disappears even without an inventory in the scene: the shot is what matters here.
  if (InventoryManager* inventory = InventoryManager::Instance.get())
    inventory->CropHarvestCallback(CropType::Cabbage);
  other.gameObject().SetActive(false);
}
