/*
 * Checks the playback state of a single voice, which is worked out from a clock and not from
 * rendered sound. Advancing the manual clock moves the position on by elapsed time times pitch; a
 * one-shot ends at the clip's length and a loop wraps there. Several tests change a setting midway
 * and check that the part already played is neither lost nor counted again.
 */
#include "platform/audio/audio_voice.h"

#include <gtest/gtest.h>

#include "audio/test_clips.h"

namespace engine {
namespace {

using testing::ConstantClip;

class AudioVoiceTest : public ::testing::Test {
 protected:
  // A two-second clip at 1 kHz.
  AudioVoiceTest() : voice_(clock_) { voice_.SetClip(ConstantClip(0.5f, 2000)); }

  ManualAudioClock clock_;
  AudioVoice voice_;
};

struct LengthCase {
  float pitch;
  double playsFor;
};

// Takes WithParamInterface instead of TestWithParam because the fixture already derives from Test,
// and a second Test base would be ambiguous.
class AudioVoiceLengthTest : public AudioVoiceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioVoiceLengthTest, PlaysForTheClipLengthDividedByThePitch) {
  voice_.SetPitch(GetParam().pitch);
  voice_.Play();
  clock_.Advance(GetParam().playsFor - 0.001);
  EXPECT_TRUE(voice_.isPlaying());
  clock_.Advance(0.002);
  EXPECT_FALSE(voice_.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioVoiceLengthTest,
                         ::testing::Values(LengthCase{1.0f, 2.0}, LengthCase{1.5f, 2.0 / 1.5},
                                           LengthCase{2.0f, 1.0}, LengthCase{0.5f, 4.0},
                                           LengthCase{3.0f, 2.0 / 3}));

// One clip second is left and takes 0.5 s at pitch 2, so the end lies between 0.499 and 0.501.
// Applying the new pitch to the time already elapsed would jump straight to the end.
TEST_F(AudioVoiceTest, PitchChangedMidwayKeepsThePositionReached) {
  voice_.Play();
  clock_.Advance(1.0);  // halfway
  voice_.SetPitch(2.0f);
  EXPECT_NEAR(voice_.time(), 1.0, 1e-9);
  clock_.Advance(0.499);
  EXPECT_TRUE(voice_.isPlaying());
  clock_.Advance(0.002);
  EXPECT_FALSE(voice_.isPlaying());
}

TEST_F(AudioVoiceTest, LoopingVoiceKeepsPlayingAndWrapsItsTime) {
  voice_.SetLoop(true);
  voice_.Play();
  clock_.Advance(5.5);
  EXPECT_TRUE(voice_.isPlaying());
  EXPECT_NEAR(voice_.time(), 1.5, 1e-9);
}

// At 4.5 s the voice is 0.5 s into its third pass. It must play on to 6.0 s: still going at 5.9,
// over at 6.1.
TEST_F(AudioVoiceTest, LoopSwitchedOffFinishesTheCurrentPass) {
  voice_.SetLoop(true);
  voice_.Play();
  clock_.Advance(4.5);
  voice_.SetLoop(false);
  clock_.Advance(1.4);
  EXPECT_TRUE(voice_.isPlaying());
  clock_.Advance(0.2);
  EXPECT_FALSE(voice_.isPlaying());
}

// The end at 2 s has to stick: wrapping 3.0 s with the new loop flag would bring the voice back at
// 1.0.
TEST_F(AudioVoiceTest, FinishedOneShotStaysSilentWhenLoopIsSwitchedOn) {
  voice_.Play();
  clock_.Advance(3.0);
  voice_.SetLoop(true);
  EXPECT_FALSE(voice_.isPlaying());
}

TEST_F(AudioVoiceTest, PlayRestartsFromTheBeginning) {
  voice_.Play();
  clock_.Advance(1.5);
  uint64_t firstPlay = voice_.playCount();
  voice_.Play();
  EXPECT_EQ(voice_.time(), 0.0);
  // A new count is how the mixer can tell a restart from the same playback continuing.
  EXPECT_NE(voice_.playCount(), firstPlay);
  clock_.Advance(1.9);
  EXPECT_TRUE(voice_.isPlaying());
}

TEST_F(AudioVoiceTest, StopAndNewClipEndPlayback) {
  voice_.Play();
  voice_.Stop();
  EXPECT_FALSE(voice_.isPlaying());
  EXPECT_EQ(voice_.time(), 0.0);

  voice_.Play();
  voice_.SetClip(ConstantClip(0.1f, 10));
  EXPECT_FALSE(voice_.isPlaying());
}

TEST_F(AudioVoiceTest, NothingPlaysWithoutAClipOrWithAnEmptyOne) {
  voice_.SetClip(nullptr);
  voice_.Play();
  EXPECT_FALSE(voice_.isPlaying());
  voice_.SetClip(ConstantClip(0.1f, 0));
  voice_.Play();
  EXPECT_FALSE(voice_.isPlaying());
}

// A negative pitch acts as 0 here: the position stays at the start, so even a one-shot never
// reaches its end.
TEST_F(AudioVoiceTest, VolumeIsClampedAndNegativePitchFreezes) {
  voice_.SetVolume(1.5f);
  EXPECT_EQ(voice_.volume(), 1.0f);
  voice_.SetVolume(-0.5f);
  EXPECT_EQ(voice_.volume(), 0.0f);

  voice_.SetPitch(-1.0f);
  voice_.Play();
  clock_.Advance(100.0);
  EXPECT_TRUE(voice_.isPlaying());
  EXPECT_EQ(voice_.time(), 0.0);
}

TEST(AudioVoiceIdTest, EveryVoiceHasItsOwnId) {
  ManualAudioClock clock;
  AudioVoice a(clock), b(clock);
  EXPECT_NE(a.id(), b.id());
}

}  // namespace
}  // namespace engine
