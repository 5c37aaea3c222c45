/*
 * Drives the shared player settings from outside and checks that a choice reaches what it governs:
 * the key-value store, the mixer's output, the vibrator, the looked-up texts and the settings
 * panel. Each test begins with a TempDataFolder, so it reads and writes a store of its own.
 * PlayerSettings::Current(), the game clock and the vibration device outlast a single test, so
 * whatever is changed on them has to be put back before the test ends. The audio test listens to
 * rendered samples instead of asking for volumes, which covers the whole path from switch to
 * speaker.
 */
#include "settings/player_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/test_clips.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/device/vibrator.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "settings/localized_text.h"
#include "settings/settings_panel.h"
#include "settings/text_table.h"
#include "support/temp_data_folder.h"

namespace {

// Loudest sample the mixer renders for the game's voices of one frame.
float Loudest(engine::Engine& engine, engine::AudioMixer& mixer) {
  // One frame passes before listening, so a setting or Play() changed just before the call has an
  // engine frame in which to take effect.
  engine.RunFrames(1);
  // One float per channel and sample frame: 512 × 2 channels = 1024 floats a block. The skipped 8
  // blocks are 4096 sample frames, about 93 ms at 44100 Hz, and the 4 measured ones about 46 ms.
  std::vector<float> out(512 * mixer.channels());
  // A voice that starts or stops fades over a few milliseconds: let that pass, then listen.
  for (int block = 0; block < 8; ++block) mixer.Render(out.data(), 512);
  float loudest = 0;
  for (int block = 0; block < 4; ++block) {
    mixer.Render(out.data(), 512);
    for (float sample : out) loudest = std::max(loudest, std::abs(sample));
  }
  return loudest;
}

// Two voices of one constant level, so the measured peak tells how many are audible wherever in
// the clip the listening falls.
struct AudioScene {
  engine::Engine engine;
  engine::AudioMixer mixer{44100, 2};
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effect = nullptr;

  AudioScene() {
    engine.System<engine::AudioSystem>().SetOutput(&mixer);
    music = &engine.scene().CreateGameObject("Music").AddComponent<engine::AudioSource>();
    // 441000 samples at 44100 Hz last 10 s, far longer than the few calls of Loudest take, so even
    // the effect, which does not loop, cannot run out during the test.
    music->SetClip(engine::testing::ConstantClip(0.3f, 441000, 44100));
    music->SetLoop(true);
    music->SetBus(engine::AudioBus::Music);
    effect = &engine.scene().CreateGameObject("Effect").AddComponent<engine::AudioSource>();
    // No bus is chosen here: the mute test relies on the default bus obeying the sound-effects
    // switch.
    effect->SetClip(engine::testing::ConstantClip(0.3f, 441000, 44100));
  }
  // The audio system must let go of the mixer first: the members are destroyed after this body,
  // the mixer before the engine.
  ~AudioScene() { engine.System<engine::AudioSystem>().SetOutput(nullptr); }
};

TEST(PlayerSettingsTest, ChoicesPersistAcrossAReopenedStore) {
  TempDataFolder folder;
  PlayerSettings& settings = PlayerSettings::Current();
  EXPECT_TRUE(settings.music());
  EXPECT_TRUE(settings.soundEffects());
  EXPECT_TRUE(settings.vibration());
  EXPECT_FALSE(settings.showFps());
  EXPECT_FALSE(settings.languageChosen());

  settings.SetMusic(false);
  settings.SetSoundEffects(false);
  settings.SetVibration(false);
  settings.SetShowFps(true);
  settings.SetLanguage(Language::English);
  // Drops the open store, so the getters below have to find the choices in what was saved to the
  // folder.
  engine::KeyValueStore::ResetDefault();  // as a restart does

  EXPECT_FALSE(settings.music());
  EXPECT_FALSE(settings.soundEffects());
  EXPECT_FALSE(settings.vibration());
  EXPECT_TRUE(settings.showFps());
  EXPECT_EQ(settings.language(), Language::English);
  // Pins the saved form as well: the language is kept as a code, not as the enum's number.
  EXPECT_EQ(engine::KeyValueStore::Default().GetString(PlayerSettings::kLanguageKey), "en");
  settings.SetVibration(true);
}

TEST(PlayerSettingsTest, MutedBusesWriteSilenceThroughTheMixer) {
  TempDataFolder folder;
  AudioScene scene;
  PlayerSettings& settings = PlayerSettings::Current();
  // Brings the audio in line with the stored choices before anything plays. The setters below are
  // not followed by another Apply, so they must take effect by themselves.
  settings.Apply();
  scene.music->Play();
  scene.effect->Play();
  EXPECT_GT(Loudest(scene.engine, scene.mixer), 0.5f);  // both voices, summed

  settings.SetSoundEffects(false);
  const float musicOnly = Loudest(scene.engine, scene.mixer);
  // One voice of 0.3 must remain: 0.6 would mean the effect still sounds, 0 that the music was
  // muted with it.
  EXPECT_GT(musicOnly, 0.25f);
  EXPECT_LT(musicOnly, 0.35f);

  settings.SetMusic(false);
  EXPECT_EQ(Loudest(scene.engine, scene.mixer), 0.0f);
  EXPECT_TRUE(scene.music->isPlaying());  // muted, not stopped: switching back resumes the tune

  settings.SetMusic(true);
  settings.SetSoundEffects(true);
  EXPECT_GT(Loudest(scene.engine, scene.mixer), 0.5f);
}

TEST(PlayerSettingsTest, VibrationSwitchSilencesTheGameVibrator) {
  TempDataFolder folder;
  // The counting device replaces the real one until Install(nullptr) at the end, and the reference
  // taken next is meant for that span only.
  engine::VibrationDevice::Install(std::make_unique<engine::CountingVibrationDevice>());
  engine::VibrationDevice& device = engine::VibrationDevice::Current();
  PlayerSettings& settings = PlayerSettings::Current();

  settings.SetVibration(false);
  Tovax::HyperCasual::Vibrator::Instance().VibrateStrong();
  EXPECT_EQ(device.requests(), 0);

  settings.SetVibration(true);
  Tovax::HyperCasual::Vibrator::Instance().VibrateStrong();  // the refused request started no interval
  EXPECT_EQ(device.requests(), 1);
  engine::VibrationDevice::Install(nullptr);
}

TEST(PlayerSettingsTest, LanguageOverrideWinsUntilThePlayerChooses) {
  TempDataFolder folder;
  PlayerSettings& settings = PlayerSettings::Current();
  settings.SetLanguageOverride(Language::English);
  EXPECT_EQ(settings.language(), Language::English);
  // An explicit choice beats the override although the override is still set; it is cleared below
  // because the settings object is shared with other tests.
  settings.SetLanguage(Language::Japanese);
  EXPECT_EQ(settings.language(), Language::Japanese);
  settings.SetLanguageOverride(std::nullopt);
}

TEST(PlayerSettingsTest, TextsReadNoStoreYetFollowAChangeAndAnotherDataFolder) {
  TempDataFolder folder;
  PlayerSettings& settings = PlayerSettings::Current();
  settings.SetLanguage(Language::English);
  const std::string english = Tr("house.needExp");
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  const long long readsBefore = store.readCount();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Tr("house.needExp"), english);
  EXPECT_EQ(TrFormat("house.needExp", {}), english);
  // 101 lookups, plain and formatted, may not add a single store read.
  EXPECT_EQ(store.readCount(), readsBefore);

  settings.SetLanguage(Language::Japanese);
  EXPECT_EQ(Tr("house.needExp"), "経験値が足りないよ!");

  // Another folder whose store holds another choice: its language shows, read once.
  {
    TempDataFolder other;
    // Written straight to the store, past SetLanguage, so only the change of store can tell the
    // texts that Japanese no longer applies.
    engine::KeyValueStore::Default().SetString(PlayerSettings::kLanguageKey, "en");
    EXPECT_EQ(Tr("house.needExp"), english);
    const long long reads = engine::KeyValueStore::Default().readCount();
    Tr("house.needExp");
    EXPECT_EQ(engine::KeyValueStore::Default().readCount(), reads);
  }
}

TEST(SettingsPanelTest, OpenPanelHoldsTheGameClockAndTogglesTakeEffect) {
  TempDataFolder folder;
  engine::Engine engine;
  engine::GameObject& root = engine.scene().CreateGameObject("Settings");
  engine::GameObject& box = engine.scene().CreateGameObject("Panel", &root.transform());
  engine::GameObject& musicRow = engine.scene().CreateGameObject("Music", &box.transform());
  auto& musicValue = musicRow.AddComponent<engine::UIText>();
  engine::GameObject& title = engine.scene().CreateGameObject("Title", &root.transform());
  auto& titleText = title.AddComponent<engine::UIText>();
  auto& localized = title.AddComponent<LocalizedText>();
  localized.key = "settings.title";
  auto& panel = root.AddComponent<SettingsPanel>();
  panel.panel.Reset(&box);
  panel.musicValue.Reset(&musicValue);
  // Called by hand once the references are wired, so the panel starts with its box and value text
  // in place.
  panel.Awake();
  localized.Refresh();
  engine.RunFrames(1);
  EXPECT_FALSE(panel.isOpen());

  // Half speed instead of 1, so that closing the panel shows whether it restores the earlier scale
  // or merely sets 1.
  engine::Time::SetTimeScale(0.5f);
  panel.Run(SettingsAction::Open);
  EXPECT_TRUE(panel.isOpen());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const double gameTime = engine::Time::time();
  engine.RunFrames(30);
  EXPECT_EQ(engine::Time::time(), gameTime);
  EXPECT_EQ(musicValue.text, "オン");

  panel.Run(SettingsAction::Music);
  EXPECT_FALSE(PlayerSettings::Current().music());
  EXPECT_EQ(musicValue.text, "オフ");
  EXPECT_EQ(titleText.text, "設定");
  // Switches from Japanese to English, and both kinds of text must follow at once: the title
  // through its LocalizedText and the value text through the panel.
  panel.Run(SettingsAction::Language);
  EXPECT_EQ(titleText.text, "Settings");
  EXPECT_EQ(musicValue.text, "Off");

  panel.Run(SettingsAction::Close);
  EXPECT_FALSE(panel.isOpen());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  engine::Time::SetTimeScale(1);
  PlayerSettings::Current().SetMusic(true);
}

}  // namespace
