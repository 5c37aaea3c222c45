// The packaged village through the loop: its tune from the first frame, the character's footsteps
// while it runs, a flip when a house bursts, and a mix in which the music stays under the effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "sound/background_music.h"
#include "sound/player_footsteps.h"
#include "village/village_sound_cues.h"
#include "world/village_session.h"

namespace {

using Wembric::Scripts::Presentations::AudioPlayer;

// Matches by name whether or not the source is still playing, so an effect that has already ended
// is found as long as its source keeps the name. Empty slots are skipped.
bool SlotNamed(const AudioPlayer<Sound>& player, const std::string& name) {
  for (const auto& slot : player.seAudioSources())
    if (slot && slot->gameObject().name == name) return true;
  return false;
}

// A missing key marks the test as failed but does not stop it; the comparison goes on with 0.
float TableVolume(const SoundMasterData& table, Sound key) {
  for (const auto& entry : table.list())
    if (entry.id() == key) return entry.volume();
  ADD_FAILURE() << "the table has no " << ToString(key);
  return 0;
}

class VillageSceneSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Start();
    engine::Scene& scene = session.engine().scene();
    music = scene.FindObjectOfType<BackgroundMusic>();
    cues = scene.FindObjectOfType<VillageSoundCues>();
    steps = scene.FindObjectOfType<PlayerFootsteps>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(cues, nullptr);
    ASSERT_NE(steps, nullptr);
    ASSERT_NE(music->audioPlayer(), nullptr);
    ASSERT_NE(cues->audioPlayer(), nullptr);
  }
  // Key state is static, so a key still held when a test stops early would steer the character in
  // the next one.
  void TearDown() override { engine::Input::FeedReleaseAll(); }
  engine::AudioSource* Tune() const { return music->audioPlayer()->bgmAudioSources().at(0).get(); }

  // The capture is declared before the session so that it also sees messages from the start of the
  // scene, which the first test requires to be free of warnings and errors.
  engine::LogCapture log;
  VillageSession session;
  BackgroundMusic* music = nullptr;
  VillageSoundCues* cues = nullptr;
  PlayerFootsteps* steps = nullptr;
};

TEST_F(VillageSceneSoundTest, TunePlaysFromTheFirstFrameAndFootstepsFollowTheJoystick) {
  engine::AudioSource* tune = Tune();
  ASSERT_NE(tune, nullptr);
  EXPECT_TRUE(tune->isPlaying());
  EXPECT_EQ(tune->gameObject().name, "BGM: BGM_Normal");
  EXPECT_TRUE(tune->loop());

  session.RunSeconds(1.0);
  EXPECT_EQ(steps->stepCount(), 0) << "the character stands at the start";
  engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
  session.RunSeconds(1.0);
  const int whileRunning = steps->stepCount();
  EXPECT_GE(whileRunning, 3) << "a second of running";
  EXPECT_LE(whileRunning, 8) << "steps are spaced by the run cycle";
  engine::Input::FeedKey(engine::KeyCode::UpArrow, false);
  session.RunSeconds(1.0);
  EXPECT_EQ(steps->stepCount(), whileRunning) << "no steps once it stands";
  // The same source is still in the first slot, so the tune has played on and not been started
  // anew in another one.
  EXPECT_EQ(Tune(), tune);
  EXPECT_TRUE(tune->isPlaying());
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{});
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(VillageSceneSoundTest, AHouseOfTheFirstAreaFlipsWhenItBursts) {
  House& house = *session.areas().front()->GetHouse();
  WorldManager& manager = session.manager();
  // Adds exactly the experience still missing to the current level's maximum, so the test does not
  // depend on the amounts in the packaged data.
  manager.AddExp(manager.GetCurrentLevelMaxExpSO() - manager.GetExp(), false);
  session.RunSeconds(1.6);
  while (house.GetCurrentHp() > 0) house.TryAttackHouse(2);
  // The burst comes some time after the hit points reach 0. One look after a second and another
  // after two place the flip between them.
  session.RunSeconds(1.0);
  EXPECT_FALSE(SlotNamed(*cues->audioPlayer(), "SE: SE_Flip")) << "the body has not burst yet";
  session.RunSeconds(1.0);
  EXPECT_TRUE(SlotNamed(*cues->audioPlayer(), "SE: SE_Flip"));
}

TEST_F(VillageSceneSoundTest, MusicIsQuieterThanEveryEffectAndFootstepsAreSoft) {
  const SoundMasterData& table = *cues->soundMasterData;
  // The source's own volume is what is heard of the tune, so it is compared with each effect's
  // table volume times the volume of the component that plays it.
  const float tune = Tune()->volume();
  for (Sound cue : {Sound::SE_CompletedCraft, Sound::SE_Flip, Sound::SE_Cut})
    EXPECT_LT(tune, TableVolume(table, cue) * cues->volume) << ToString(cue);
  EXPECT_LT(tune, TableVolume(table, Sound::SE_TakeItem)) << "the pickup plays at full volume";
  // Footsteps have their own table and volume, and the key depends on the ground, so the step's
  // loudness is built from that component's fields.
  const float step = TableVolume(*steps->soundMasterData, steps->ground) * steps->volume;
  for (Sound cue : {Sound::SE_CompletedCraft, Sound::SE_Flip, Sound::SE_Cut, Sound::SE_TakeItem})
    EXPECT_LT(step, TableVolume(table, cue) * cues->volume) << ToString(cue);
}

}  // namespace
