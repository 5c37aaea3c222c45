#pragma once
// Puts the player's settings into effect in this scene: the audio buses and the vibrator at once,
// the frame-rate meter shown or hidden; and again after every change.
#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"

class SettingsEffects : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::GameObject> fpsMeter;

  void Awake() override;

 private:
  void Refresh();
  engine::Subscription settingsChanged_;
  int shownFps_ = -1;  // the meter follows the setting only when the setting changes
};
