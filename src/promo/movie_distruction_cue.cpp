/*
 * Steps through the targets in one routine, starting each smash without waiting for it to finish.
 */
#include "promo/movie_distruction_cue.h"

#include "platform/scene/registry.h"

VILLAGE_COMPONENT(MovieDistructionCue, fields) {
  fields.Field("targets", &MovieDistructionCue::targets)
      .Field("delay", &MovieDistructionCue::delay)
      .Field("interval", &MovieDistructionCue::interval);
}

void MovieDistructionCue::Start() {
  StartRoutine(Play());
}

engine::Routine MovieDistructionCue::Play() {
  co_await engine::WaitForSeconds(delay);
  for (size_t i = 0; i < targets.size(); ++i) {
    // With delay 1 and interval 0.5, three targets go at 1, 1.5 and 2 seconds; an empty entry
    // still takes its turn.
    if (i > 0) co_await engine::WaitForSeconds(interval);
    if (MovieDistruction* target = targets[i].get()) target->StartRoutine(target->DestroyObject());
  }
}
