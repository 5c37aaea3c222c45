/*
 * Applies the player's settings when the scene object awakes and again on each OnChanged notice.
 */
#include "settings/settings_effects.h"

#include "platform/scene/registry.h"
#include "settings/player_settings.h"

VILLAGE_COMPONENT(SettingsEffects, fields) {
  fields.Field("fpsMeter", &SettingsEffects::fpsMeter);
}

void SettingsEffects::Awake() {
  Refresh();
  if (settingsChanged_) return;
  const engine::Ref<SettingsEffects> self(this);
  settingsChanged_ = PlayerSettings::Current().OnChanged.Subscribe([self] {
    if (SettingsEffects* effects = self.get()) effects->Refresh();
  });
}

void SettingsEffects::Refresh() {
  const PlayerSettings& settings = PlayerSettings::Current();
  settings.Apply();
  const int showFps = settings.showFps() ? 1 : 0;
  // The initial -1 equals neither 0 nor 1, so the first Refresh always sets the meter. Later, a
  // music change leaves the meter's active state alone.
  if (showFps == shownFps_) return;
  shownFps_ = showFps;
  if (engine::GameObject* meter = fpsMeter.get()) meter->SetActive(showFps == 1);
}
