/*
 * Checks for a Level at start, so that a misplaced object is reported at once, and ends the shot
 * when the time is up.
 */
#include "promo/movie_cut.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "shell/level.h"

VILLAGE_COMPONENT(MovieCut, fields) {
  fields.Field("length", &MovieCut::length).Field("retake", &MovieCut::retake);
}

void MovieCut::Start() {
  if (!gameObject().GetComponentInParent<Level>()) {
    engine::Log::Error("MovieCut on " + gameObject().path() + ": no Level on the object or above it");
    return;
  }
  StartRoutine(Cut());
}

engine::Routine MovieCut::Cut() {
  co_await engine::WaitForSeconds(length);
  // Looked up again, because the hierarchy may have changed during the wait.
  Level* level = gameObject().GetComponentInParent<Level>();
  if (!level) co_return;
  if (retake)
    level->Death();
  else
    level->Complete();
}
