#pragma once
// The settings panel behind the gear button: music, sound effects and vibration on or off, the
// language and the frame-rate meter. The game's clock stands still while it is open (time scale 0;
// the previous scale comes back when it closes), so nothing happens behind it.
#include <cstdint>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

enum class SettingsAction : std::int32_t {
  Open = 0,
  Close = 1,
  Music = 2,
  SoundEffects = 3,
  Vibration = 4,
  Language = 5,
  ShowFps = 6,
};

class SettingsPanel : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::UIText> musicValue;
  engine::Ref<engine::UIText> soundEffectsValue;
  engine::Ref<engine::UIText> vibrationValue;
  engine::Ref<engine::UIText> languageValue;
  engine::Ref<engine::UIText> showFpsValue;

  void Awake() override;
  void OnDestroy() override;

  void Run(SettingsAction action);
  bool isOpen() const { return panel && panel->activeSelf(); }

 private:
  void Open();
  void Close();
  void Refresh();
  float timeScaleBefore_ = 1;
};
