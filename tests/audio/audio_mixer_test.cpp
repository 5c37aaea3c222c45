/*
 * Plays the game side against a mixer and checks the rendered samples against values worked out by
 * hand. A test publishes the complete list of voices that should sound, then renders; the mixer
 * carries read positions and fades from one call to the next. A voice missing from a new list
 * fades out, and a changed play count restarts it. Low sample rates keep the arithmetic short: at
 * 1000 Hz a frame is 1 ms. SoftLimit is also checked on its own.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/test_clips.h"

namespace engine {
namespace {

using testing::ConstantClip;
using testing::RampClip;

// The second field is the play count. It stays at 1, so publishing the same id again continues
// that playback instead of restarting it.
VoiceState Voice(uint64_t id, AudioClipPtr clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false) {
  return VoiceState{id, 1, std::move(clip), volume, pitch, loop, 0.0};
}

// Samples are interleaved, so an index equals a frame number only on a mono mixer. A further call
// continues where the last one stopped.
std::vector<float> Render(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * mixer.channels());
  mixer.Render(out.data(), frames);
  return out;
}

TEST(AudioMixerTest, SilentWithoutVoices) {
  AudioMixer mixer(1000, 2);
  for (float sample : Render(mixer, 64)) EXPECT_EQ(sample, 0.0f);
}

TEST(AudioMixerTest, MonoClipAtItsVolumeOnEveryOutputChannel) {
  AudioMixer mixer(1000, 2);
  mixer.Publish({Voice(1, ConstantClip(0.5f, 100), 0.5f)});
  std::vector<float> out = Render(mixer, 10);
  for (float sample : out) EXPECT_FLOAT_EQ(sample, 0.25f);
}

TEST(AudioMixerTest, StereoClipKeepsItsChannelsAndIsAveragedOnMono) {
  auto clip = std::make_shared<AudioClip>("stereo", 1000, 2, std::vector<float>{0.4f, -0.2f, 0.4f, -0.2f});
  AudioMixer stereo(1000, 2);
  stereo.Publish({Voice(1, clip)});
  std::vector<float> out = Render(stereo, 1);
  EXPECT_FLOAT_EQ(out[0], 0.4f);
  EXPECT_FLOAT_EQ(out[1], -0.2f);

  AudioMixer mono(1000, 1);
  mono.Publish({Voice(1, clip)});
  EXPECT_FLOAT_EQ(Render(mono, 1)[0], 0.1f);
}

struct ResampleCase {
  const char* name;
  int clipRate;
  int outputRate;
  float pitch;
  double clipFramesPerOutputFrame;
};

class AudioMixerResampleTest : public ::testing::TestWithParam<ResampleCase> {};

// Fractional steps need interpolation: at pitch 0.5, output frame 1 reads position 0.5 and expects
// 0.0005, while taking either neighbour (0 or 0.001) would miss the 1e-4 tolerance.
TEST_P(AudioMixerResampleTest, ReadsTheClipAtRateRatioTimesPitch) {
  const ResampleCase& c = GetParam();
  const int clipFrames = 1000;
  AudioMixer mixer(c.outputRate, 1);
  mixer.Publish({Voice(1, RampClip(clipFrames, c.clipRate), 1.0f, c.pitch)});
  std::vector<float> out = Render(mixer, 100);
  for (int i = 0; i < 100; ++i) {
    // The ramp's value is its read position; the limiter leaves levels below 0.8 untouched.
    double expected = i * c.clipFramesPerOutputFrame / clipFrames;
    if (expected < 0.8) {
      EXPECT_NEAR(out[i], expected, 1e-4) << "frame " << i;
    }
  }
}

// The step is clipRate / outputRate * pitch, so the last case gives 22050 / 44100 * 3 = 1.5.
INSTANTIATE_TEST_SUITE_P(Cases, AudioMixerResampleTest,
                         ::testing::Values(ResampleCase{"same_rate", 1000, 1000, 1.0f, 1.0},
                                           ResampleCase{"pitch_1_5", 1000, 1000, 1.5f, 1.5},
                                           ResampleCase{"pitch_half", 1000, 1000, 0.5f, 0.5},
                                           ResampleCase{"upsampled", 22050, 44100, 1.0f, 0.5},
                                           ResampleCase{"upsampled_pitch_3", 22050, 44100, 3.0f, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mixer has to remember a finished voice while it stays published: the second list brings the
// same id and play count and must give silence.
TEST(AudioMixerTest, OneShotEndsAfterItsFramesAndIsNotRestartedWhilePublished) {
  AudioMixer mixer(1000, 1);
  VoiceState voice = Voice(1, ConstantClip(0.5f, 30));
  mixer.Publish({voice});
  std::vector<float> out = Render(mixer, 50);
  EXPECT_FLOAT_EQ(out[29], 0.5f);
  EXPECT_EQ(out[30], 0.0f);

  mixer.Publish({voice});  // the game side still thinks it plays
  for (float sample : Render(mixer, 50)) EXPECT_EQ(sample, 0.0f);
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

// The clip has 10 frames, so output frame 12 reads clip frame 2 and output frame 24 reads clip
// frame 4.
TEST(AudioMixerTest, LoopingVoiceWrapsAround) {
  AudioMixer mixer(1000, 1);
  mixer.Publish({Voice(1, RampClip(10), 1.0f, 1.0f, true)});
  std::vector<float> out = Render(mixer, 25);
  EXPECT_NEAR(out[12], 0.2f, 1e-6);
  EXPECT_NEAR(out[24], 0.4f, 1e-6);
}

TEST(AudioMixerTest, StoppedVoiceFadesOutWithoutAJump) {
  AudioMixer mixer(48000, 1);
  mixer.Publish({Voice(1, ConstantClip(0.5f, 48000, 48000))});
  std::vector<float> before = Render(mixer, 100);
  mixer.Publish({});
  std::vector<float> after = Render(mixer, 1000);
  float previous = before.back();
  for (float sample : after) {
    EXPECT_LE(std::fabs(sample - previous), 0.5f / 200) << "a step too large to be a fade";
    previous = sample;
  }
  EXPECT_EQ(after.back(), 0.0f);  // gone after the 5 ms fade
  EXPECT_EQ(mixer.activeVoiceCount(), 0);
}

TEST(AudioMixerTest, RestartedVoicePlaysFromItsBeginningAgain) {
  AudioMixer mixer(1000, 1);
  VoiceState voice = Voice(1, RampClip(1000));
  mixer.Publish({voice});
  Render(mixer, 500);
  voice.playCount = 2;
  mixer.Publish({voice});
  std::vector<float> out = Render(mixer, 20);
  // The old pass fades out (it was at 0.5 and fades by 1/5 per frame at 1 kHz); the new one starts at 0.
  EXPECT_NEAR(out[10], 0.010f, 1e-4);
}

TEST(AudioMixerTest, VoiceJoinedMidwayStartsAtItsPublishedPosition) {
  AudioMixer mixer(1000, 1);
  VoiceState voice = Voice(1, RampClip(1000));
  voice.position = 0.5;  // seconds
  mixer.Publish({voice});
  std::vector<float> out = Render(mixer, 20);
  // 0.5 s is clip frame 500 at 1 kHz, so output frame 19 reads 519 / 1000.
  EXPECT_NEAR(out[19], 0.519f, 1e-4);  // faded in over the first frames, then at full level
}

TEST(AudioMixerTest, VolumeChangesGlideInsteadOfJumping) {
  AudioMixer mixer(10000, 1);
  VoiceState voice = Voice(1, ConstantClip(0.5f, 10000, 10000));
  mixer.Publish({voice});
  Render(mixer, 10);
  voice.volume = 0.0f;
  mixer.Publish({voice});
  std::vector<float> out = Render(mixer, 100);
  EXPECT_GT(out[0], 0.45f);
  // 100 frames are 10 ms at this rate; the glide must have reached exactly 0 by then.
  EXPECT_EQ(out[99], 0.0f);
}

TEST(AudioMixerTest, LoudSumStaysWithinFullScale) {
  AudioMixer mixer(1000, 1);
  mixer.Publish(
      {Voice(1, ConstantClip(0.9f, 10)), Voice(2, ConstantClip(0.9f, 10)), Voice(3, ConstantClip(0.9f, 10))});
  std::vector<float> out = Render(mixer, 5);
  EXPECT_LE(out[0], 1.0f);
  EXPECT_GT(out[0], 0.95f);
}

TEST(AudioMixerTest, RendersSixteenBitSamples) {
  AudioMixer mixer(1000, 1);
  std::vector<int16_t> pcm(5);
  mixer.Publish({Voice(4, ConstantClip(-0.5f, 10))});
  mixer.RenderS16(pcm.data(), 5);
  // The product is -16383.5, which lround takes away from zero to -16384; truncating would give
  // -16383.
  EXPECT_EQ(pcm[0], static_cast<int16_t>(std::lround(-0.5f * 32767)));
}

struct LimitCase {
  float in;
  float out;
};

class SoftLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SoftLimitTest, LeavesQuietLevelsAndBendsLoudOnes) {
  EXPECT_NEAR(SoftLimit(GetParam().in), GetParam().out, 1e-4);
}

// The loud cases fit 0.8 + 0.2 * tanh((x - 0.8) / 0.2), mirrored for negative input: 1.0 gives
// about 0.952, and 50.0 is 1.0 within the tolerance.
INSTANTIATE_TEST_SUITE_P(Levels, SoftLimitTest,
                         ::testing::Values(LimitCase{0.0f, 0.0f}, LimitCase{0.5f, 0.5f},
                                           LimitCase{-0.8f, -0.8f},
                                           LimitCase{1.0f, 0.8f + 0.2f * std::tanh(1.0f)},
                                           LimitCase{-1.0f, -(0.8f + 0.2f * std::tanh(1.0f))},
                                           LimitCase{50.0f, 1.0f}));

}  // namespace
}  // namespace engine
