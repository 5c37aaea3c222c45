/*
 * Reads the end position once and hands the same value to each direct child that has a
 * PromotionalAnimal. A missing endPos stops the whole group, while a problem with one child is
 * logged and the loop goes on.
 */
#include "promo/promotinal_group.h"

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "promo/promotional_animal.h"

VILLAGE_COMPONENT(promotinalGroup, fields) {
  fields.Field("endPos", &promotinalGroup::endPos);
}

void promotinalGroup::Start() {
  engine::Transform* end = endPos.get();
  if (!end) {
    engine::Log::Error("promotinalGroup on " + gameObject().path() + ": endPos is not set");
    return;
  }
  const engine::Vector3 goal = end->position();
  for (int i = 0; i < transform().childCount(); ++i) {
    engine::GameObject& child = transform().GetChild(i)->gameObject();
    auto* animal = child.GetComponent<PromotionalAnimal>();
    if (!animal) {
      engine::Log::Warning("promotinalGroup: " + child.path() + " has no PromotionalAnimal");
      continue;
    }
    // One misconfigured animal must not keep the rest of the row from walking.
    try {
      // Throws for a state without a routine, such as None; that animal stays put and the next
      // child follows.
      animal->Init(goal);
    } catch (const std::out_of_range& error) {
      engine::Log::Error(child.path() + ": " + error.what());
    }
  }
}
