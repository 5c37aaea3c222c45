/*
 * Checks the step between voices and mixer: an AudioSystem keeps registered voices, lists the
 * playing ones as VoiceState values and passes that list to its output on Publish. The system and
 * both voices share a manual clock, so a one-shot ends only when a test advances the time far
 * enough.
 */
#include "platform/audio/audio_system.h"

#include <gtest/gtest.h>

#include "audio/test_clips.h"
#include "platform/loop/engine.h"

namespace engine {
namespace {

using testing::ConstantClip;

class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystemTest() : system_(clock_), music_(clock_), effect_(clock_) {
    music_.SetClip(ConstantClip(0.2f, 1000));
    music_.SetLoop(true);
    effect_.SetClip(ConstantClip(0.4f, 500));
    system_.Register(music_);
    system_.Register(effect_);
  }

  ManualAudioClock clock_;
  AudioSystem system_;
  AudioVoice music_;
  AudioVoice effect_;
};

TEST_F(AudioSystemTest, ListsOnlyPlayingVoicesWithTheirState) {
  EXPECT_TRUE(system_.PlayingVoices().empty());
  music_.Play();
  effect_.SetPitch(2.0f);
  effect_.SetVolume(0.5f);
  effect_.Play();
  clock_.Advance(0.1);

  std::vector<VoiceState> playing = system_.PlayingVoices();
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[0].voiceId, music_.id());
  EXPECT_TRUE(playing[0].loop);
  EXPECT_EQ(playing[1].clip, effect_.clip());
  EXPECT_EQ(playing[1].pitch, 2.0f);
  EXPECT_EQ(playing[1].volume, 0.5f);
  // The position counts seconds of the clip: 0.1 s on the clock at pitch 2 is 0.2. After 0.2 s
  // more it would be 0.6, past the 0.5 s end.
  EXPECT_NEAR(playing[1].position, 0.2, 1e-9);

  clock_.Advance(0.2);  // the effect (0.5 s at pitch 2) is over
  ASSERT_EQ(system_.PlayingVoices().size(), 1u);
}

TEST_F(AudioSystemTest, UnregisteredVoiceIsNoLongerListed) {
  system_.Register(music_);  // twice: still once
  EXPECT_EQ(system_.voiceCount(), 2);
  music_.Play();
  // One Unregister has to be enough after the double Register; a leftover second entry would still
  // be listed.
  system_.Unregister(music_);
  EXPECT_TRUE(system_.PlayingVoices().empty());
}

TEST_F(AudioSystemTest, PublishFeedsTheMixerAndIsHarmlessWithoutOne) {
  effect_.Play();
  system_.Publish();  // no output: nothing to do

  AudioMixer mixer(1000, 1);
  system_.SetOutput(&mixer);
  system_.Publish();
  float sample = 0.0f;
  mixer.Render(&sample, 1);
  EXPECT_FLOAT_EQ(sample, 0.4f);
}

TEST_F(AudioSystemTest, FileClipDecodesWhenItFirstReachesAMixerAndNeverWithoutOne) {
  int decodes = 0;
  // The frame count of 500 is given up front, so the length is known and the voice can play before
  // any samples exist.
  auto deferred = std::make_shared<AudioClip>("deferred", 1000, 1, 500, [&decodes] {
    ++decodes;
    return std::vector<float>(500, 0.3f);
  });
  effect_.SetClip(deferred);
  effect_.Play();
  system_.Publish();  // no mixer: a run that renders no sound never pays the decode
  EXPECT_FALSE(deferred->decoded());
  EXPECT_TRUE(effect_.isPlaying());

  AudioMixer mixer(1000, 1);
  system_.SetOutput(&mixer);
  system_.Publish();
  EXPECT_TRUE(deferred->decoded()) << "the audio thread would decode it";
  system_.Publish();
  float sample = 0.0f;
  mixer.Render(&sample, 1);
  EXPECT_FLOAT_EQ(sample, 0.3f);
  EXPECT_EQ(decodes, 1);
}

TEST_F(AudioSystemTest, PausedApplicationIsSilentUntilItResumes) {
  // system_ is not handed this engine, yet its Publish has to notice the pause. The manual clock
  // stands still, so the effect does not run out in between.
  Engine engine;
  AudioMixer mixer(1000, 1);
  system_.SetOutput(&mixer);
  effect_.Play();
  engine.SetApplicationPaused(true);
  system_.Publish();
  // Filled with 1 so that the silence has to be written by the mixer.
  std::vector<float> samples(20, 1.0f);
  mixer.Render(samples.data(), static_cast<int>(samples.size()));
  EXPECT_FLOAT_EQ(samples.back(), 0.0f);

  engine.SetApplicationPaused(false);
  system_.Publish();
  mixer.Render(samples.data(), static_cast<int>(samples.size()));
  EXPECT_FLOAT_EQ(samples.back(), 0.4f);
}

}  // namespace
}  // namespace engine
