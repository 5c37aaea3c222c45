#pragma once
// Shows the paused picture while the application is paused (the window lost focus or was hidden):
// the world stands still under a dimmed layer saying so. No game frame runs then; the window draws
// this picture again as it needs (shown again, uncovered).
#include "platform/scene/game_object.h"

class PausedOverlay : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::GameObject> overlay;

  void Start() override;
  void OnApplicationPause(bool paused) override;
  bool shown() const { return overlay && overlay->activeSelf(); }
};
