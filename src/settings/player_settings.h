#pragma once
// The player's own settings: music, sound effects and vibration on or off, the language and the
// frame-rate meter. They live in the persistent key-value store ("Settings.music", ...), so a
// choice survives restarts, and every change is announced at once (OnChanged) so that what shows or
// sounds follows it in the same frame. The switches are read from the store on every query; the
// language, which every text asks for, is kept once read and read again only when it is set or the
// store is reopened (a restart in-process, another data folder), so showing a text reads nothing.
#include <optional>

#include "platform/core/multicast.h"
#include "settings/language.h"

class PlayerSettings {
 public:
  static constexpr const char* kMusicKey = "Settings.music";
  static constexpr const char* kSoundEffectsKey = "Settings.soundEffects";
  static constexpr const char* kVibrationKey = "Settings.vibration";
  static constexpr const char* kShowFpsKey = "Settings.showFps";
  static constexpr const char* kLanguageKey = "Settings.language";

  static PlayerSettings& Current();

  bool music() const;
  bool soundEffects() const;
  bool vibration() const;
  bool showFps() const;
  // The language shown: `--lang` for this run, else the player's choice, else the system locale.
  Language language() const;
  // Whether the player chose a language (rather than following the locale).
  bool languageChosen() const;

  void SetMusic(bool on);
  void SetSoundEffects(bool on);
  void SetVibration(bool on);
  void SetShowFps(bool on);
  // Stores the choice; it also replaces a `--lang` given for this run.
  void SetLanguage(Language language);

  // The language of this run from the command line (none: stored choice or locale).
  void SetLanguageOverride(std::optional<Language> language);

  // Puts the sound and vibration switches into effect: the current engine's audio buses and the
  // vibrator. Every setter does it; a scene calls it once when it starts.
  void Apply() const;

  // After any change (the new values are in place).
  engine::Multicast<> OnChanged;

 private:
  void SetSwitch(const char* key, bool on);
  bool Switch(const char* key, bool defaultValue) const;
  std::optional<Language> override_;
  // The stored choice or the locale's language, and the store generation it was read from.
  mutable std::optional<Language> kept_;
  mutable unsigned long long keptGeneration_ = 0;
};
