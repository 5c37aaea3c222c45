#include "village/person_reaction.h"

#include "platform/scene/registry.h"

engine::Routine PersonReaction::Escape() {
  speed = 14;
  enbaledEscape = true;
  if (whamPs) whamPs->Play();
  if (people) people->gameObject().SetActive(false);
  co_await engine::WaitForSeconds(1);
}

VILLAGE_COMPONENT(PersonReaction, fields) {
  fields.Field("people", &PersonReaction::people)
      .Field("whamPs", &PersonReaction::whamPs)
      .Field("speed", &PersonReaction::speed)
      .Field("enbaledEscape", &PersonReaction::enbaledEscape);
}
