#include "shell/paused_overlay.h"

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_system.h"

VILLAGE_COMPONENT(PausedOverlay, fields) {
  fields.Field("overlay", &PausedOverlay::overlay);
}

void PausedOverlay::Start() {
  if (engine::GameObject* shownNow = overlay.get()) shownNow->SetActive(false);
}

void PausedOverlay::OnApplicationPause(bool paused) {
  engine::GameObject* shownNow = overlay.get();
  if (!shownNow || shownNow->activeSelf() == paused) return;
  shownNow->SetActive(paused);
  // No frame runs while paused: the layer is laid out now, for the picture drawn without one.
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->System<engine::UISystem>().Layout();
}
