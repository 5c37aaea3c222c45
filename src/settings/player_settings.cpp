/*
 * Keeps the player's choices in the key-value store and announces each change. Switch setters go
 * through SetSwitch, which stores, applies and notifies in that order; the language has its own
 * path with a kept value and an override for this run. Listeners read the new values back through
 * the getters.
 */
#include "settings/player_settings.h"

#include "platform/audio/audio_system.h"
#include "platform/device/vibrator.h"
#include "platform/loop/engine.h"
#include "platform/storage/key_value_store.h"

PlayerSettings& PlayerSettings::Current() {
  static PlayerSettings settings;
  return settings;
}

bool PlayerSettings::Switch(const char* key, bool defaultValue) const {
  return engine::KeyValueStore::Default().GetInt(key, defaultValue ? 1 : 0) != 0;
}

// Apply reads the switches back from the store, so the value has to be written first. Listeners
// come last and find it already in effect.
void PlayerSettings::SetSwitch(const char* key, bool on) {
  engine::KeyValueStore::Default().SetInt(key, on ? 1 : 0);
  Apply();
  OnChanged.Invoke();
}

bool PlayerSettings::music() const {
  return Switch(kMusicKey, true);
}
bool PlayerSettings::soundEffects() const {
  return Switch(kSoundEffectsKey, true);
}
bool PlayerSettings::vibration() const {
  return Switch(kVibrationKey, true);
}
bool PlayerSettings::showFps() const {
  return Switch(kShowFpsKey, false);
}

void PlayerSettings::SetMusic(bool on) {
  SetSwitch(kMusicKey, on);
}
void PlayerSettings::SetSoundEffects(bool on) {
  SetSwitch(kSoundEffectsKey, on);
}
void PlayerSettings::SetVibration(bool on) {
  SetSwitch(kVibrationKey, on);
}
void PlayerSettings::SetShowFps(bool on) {
  SetSwitch(kShowFpsKey, on);
}

// A stored code that LanguageFromCode does not know counts as no choice, and the override plays no
// part.
bool PlayerSettings::languageChosen() const {
  return LanguageFromCode(engine::KeyValueStore::Default().GetString(kLanguageKey)).has_value();
}

Language PlayerSettings::language() const {
  if (override_) return *override_;
  engine::KeyValueStore& store = engine::KeyValueStore::Default();  // opening it moves the generation on
  // A value kept at generation 1 is read again once the generation is 2. Fetching the store first
  // matters, as a comparison made before opening it would use an outdated number.
  if (!kept_ || keptGeneration_ != engine::KeyValueStore::DefaultGeneration()) {
    kept_ = LanguageFromCode(store.GetString(kLanguageKey)).value_or(SystemLanguage());
    keptGeneration_ = engine::KeyValueStore::DefaultGeneration();
  }
  return *kept_;
}

void PlayerSettings::SetLanguage(Language language) {
  engine::KeyValueStore::Default().SetString(kLanguageKey, LanguageCode(language));
  kept_ = language;
  keptGeneration_ = engine::KeyValueStore::DefaultGeneration();
  // The override outranks the kept choice in language(), so it has to go before listeners ask for
  // the language.
  override_.reset();
  OnChanged.Invoke();
}

void PlayerSettings::SetLanguageOverride(std::optional<Language> language) {
  // The override is not stored and kept_ stays untouched, so passing none returns to the stored
  // choice or the locale.
  override_ = language;
  OnChanged.Invoke();
}

void PlayerSettings::Apply() const {
  // With no engine running, the audio buses are skipped and only the vibrator is set.
  if (engine::Engine* running = engine::Engine::CurrentOrNull()) {
    auto& audio = running->System<engine::AudioSystem>();
    audio.SetBusGain(engine::AudioBus::Music, music() ? 1.0f : 0.0f);
    audio.SetBusGain(engine::AudioBus::Effects, soundEffects() ? 1.0f : 0.0f);
  }
  Tovax::HyperCasual::Vibrator::Instance().SetAllowed(vibration());
}
