// The village's effects against its music through the real mixer: each effect's peak stands at
// least 6 dB above the music's own peak over the same stretch. Two mixers are fed the same voices
// every frame, one with the effects bus muted, so the music is measured at the very moment the
// effect plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "sound/sound_effect.h"
#include "village/village_sound_cues.h"
#include "world/village_session.h"

namespace {

constexpr int kRate = 44100;
constexpr int kFramesPerStep = kRate / 60;

struct Levels {
  float music = 0;   // the music's peak over the stretch
  float effect = 0;  // the peak of what the effect adds to it
};

class EffectMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.Start();
    audio().SetOutput(&musicOnly);
  }
  void TearDown() override { audio().SetOutput(nullptr); }
  engine::AudioSystem& audio() { return session.engine().System<engine::AudioSystem>(); }

  // One game frame into both mixers, and their sound for it.
  void Step(Levels* levels) {
    audio().SetBusGain(engine::AudioBus::Effects, 0);
    audio().SetOutput(&musicOnly);
    session.RunFrames(1);  // publishes at its end
    audio().SetBusGain(engine::AudioBus::Effects, 1);
    audio().SetOutput(&everything);
    audio().Publish();
    std::vector<float> music(kFramesPerStep * 2), all(kFramesPerStep * 2);
    musicOnly.Render(music.data(), kFramesPerStep);
    everything.Render(all.data(), kFramesPerStep);
    if (!levels) return;
    for (size_t i = 0; i < music.size(); ++i) {
      levels->music = std::max(levels->music, std::abs(music[i]));
      levels->effect = std::max(levels->effect, std::abs(all[i] - music[i]));
    }
  }
  // Plays `play` and measures the stretch until the effect has sounded (`seconds`).
  template <class Play>
  Levels Measure(Play play, double seconds) {
    for (int i = 0; i < 30; ++i) Step(nullptr);  // the music runs; earlier voices fade
    play();
    Levels levels;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step(&levels);
    return levels;
  }

  VillageSession session;
  engine::AudioMixer musicOnly{kRate, 2};
  engine::AudioMixer everything{kRate, 2};
};

TEST_F(EffectMixTest, EveryEffectStandsSixDecibelsAboveTheMusic) {
  engine::Scene& scene = session.engine().scene();
  VillageSoundCues* cues = scene.FindObjectOfType<VillageSoundCues>();
  SoundEffect* pickups = scene.FindObjectOfType<SoundEffect>();
  ASSERT_NE(cues, nullptr);
  ASSERT_NE(pickups, nullptr);
  struct Case {
    const char* name;
    std::function<void()> play;
    double seconds;
  };
  float clipLength = 0;
  const std::vector<Case> cases = {
      {"pick-up (the carried stack's rising series, first note)", [&] { pickups->PlaySE(); }, 0.2},
      {"craft step", [&] { cues->audioPlayer()->PlaySe(Sound::SE_CompletedCraft, clipLength, cues->volume); },
       0.5},
      {"house burst", [&] { cues->audioPlayer()->PlaySe(Sound::SE_Flip, clipLength, cues->volume); }, 0.5},
      {"smash", [&] { cues->audioPlayer()->PlaySe(Sound::SE_Cut, clipLength, cues->volume); }, 0.3},
  };
  for (const Case& c : cases) {
    const Levels levels = Measure(c.play, c.seconds);
    SCOPED_TRACE(c.name);
    ASSERT_GT(levels.music, 0.01f) << "the music plays";
    const float decibels = 20 * std::log10(levels.effect / levels.music);
    EXPECT_GE(decibels, 6.0f) << "effect peak " << levels.effect << ", music " << levels.music;
    std::printf("%-55s effect %.3f  music %.3f  %+.1f dB\n", c.name, levels.effect, levels.music, decibels);
  }
}

}  // namespace
