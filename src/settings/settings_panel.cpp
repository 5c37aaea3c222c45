/*
 * Runs the settings panel: buttons call Run, which opens or closes the panel or flips one setting
 * through PlayerSettings and then rewrites the shown values. Opening saves the time scale and
 * stops the clock; closing or destroying an open panel puts the saved scale back. The panel
 * object's active flag is the only record of being open.
 */
#include "settings/settings_panel.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/registry.h"
#include "settings/player_settings.h"
#include "settings/text_table.h"

VILLAGE_COMPONENT(SettingsPanel, fields) {
  fields.Field("panel", &SettingsPanel::panel)
      .Field("musicValue", &SettingsPanel::musicValue)
      .Field("soundEffectsValue", &SettingsPanel::soundEffectsValue)
      .Field("vibrationValue", &SettingsPanel::vibrationValue)
      .Field("languageValue", &SettingsPanel::languageValue)
      .Field("showFpsValue", &SettingsPanel::showFpsValue);
}

namespace {

void ShowSwitch(engine::UIText* text, bool on) {
  if (text) text->SetText(Tr(on ? "settings.on" : "settings.off"));
}

}  // namespace

// Hides the panel directly instead of through Close, which would also write the time scale.
void SettingsPanel::Awake() {
  if (engine::GameObject* shown = panel.get()) shown->SetActive(false);
}

void SettingsPanel::OnDestroy() {
  // A scene torn down with the panel open leaves the clock running.
  if (isOpen()) engine::Time::SetTimeScale(timeScaleBefore_);
}

void SettingsPanel::Run(SettingsAction action) {
  PlayerSettings& settings = PlayerSettings::Current();
  switch (action) {
    case SettingsAction::Open:
      Open();
      // Open refreshes the values itself and Close has none left to show, so both skip the Refresh
      // below the switch.
      return;
    case SettingsAction::Close:
      Close();
      return;
    case SettingsAction::Music:
      settings.SetMusic(!settings.music());
      break;
    case SettingsAction::SoundEffects:
      settings.SetSoundEffects(!settings.soundEffects());
      break;
    case SettingsAction::Vibration:
      settings.SetVibration(!settings.vibration());
      break;
    case SettingsAction::Language:
      // Flips the language in effect, not just the stored one: with nothing stored and an English
      // locale, the first press stores Japanese.
      settings.SetLanguage(settings.language() == Language::Japanese ? Language::English
                                                                     : Language::Japanese);
      break;
    case SettingsAction::ShowFps:
      settings.SetShowFps(!settings.showFps());
      break;
  }
  Refresh();
}

void SettingsPanel::Open() {
  engine::GameObject* shown = panel.get();
  // A second Open would save the stopped scale 0 as the one to restore, and closing would then
  // leave the game frozen.
  if (!shown || shown->activeSelf()) return;
  timeScaleBefore_ = engine::Time::timeScale();
  engine::Time::SetTimeScale(0);
  shown->SetActive(true);
  Refresh();
  engine::Log::Info("settings opened; the game waits");
}

void SettingsPanel::Close() {
  engine::GameObject* shown = panel.get();
  // Closing a panel that is not open would overwrite the current time scale with an old saved one.
  if (!shown || !shown->activeSelf()) return;
  shown->SetActive(false);
  engine::Time::SetTimeScale(timeScaleBefore_);
  engine::Log::Info("settings closed");
}

// Rewrites every row after any change, since a new language also changes the words for on and off.
void SettingsPanel::Refresh() {
  const PlayerSettings& settings = PlayerSettings::Current();
  ShowSwitch(musicValue.get(), settings.music());
  ShowSwitch(soundEffectsValue.get(), settings.soundEffects());
  ShowSwitch(vibrationValue.get(), settings.vibration());
  ShowSwitch(showFpsValue.get(), settings.showFps());
  if (engine::UIText* text = languageValue.get()) text->SetText(Tr("language.self"));
}
