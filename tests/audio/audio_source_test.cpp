/*
 * Runs an AudioSource inside a real engine, built in code or loaded from scene JSON, and checks
 * when it counts as playing. That state follows game time, which RunFrames moves on by the frame
 * length it is given, so no sound has to be rendered for it. The source's voice is known to the
 * engine's AudioSystem, which hands playing voices to a mixer at the end of a frame.
 */
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "audio/test_clips.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"

namespace engine {
namespace {

using testing::ConstantClip;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() : source_(engine_.scene().CreateGameObject("Speaker").AddComponent<AudioSource>()) {
    source_.SetClip(ConstantClip(0.5f, 600));  // 0.6 s at 1 kHz
  }

  // Declared before source_, which refers to a component living in this engine's scene.
  Engine engine_;
  AudioSource& source_;
};

// 0.6 s / 1.5 = 0.4 s. Checking at 0.39 s and 0.41 s avoids frame 40, where summed float steps
// could fall on either side of the end.
TEST_F(AudioSourceTest, PlaysForClipLengthOverPitchOnTheGameClock) {
  source_.SetPitch(1.5f);  // 0.4 s
  source_.Play();
  engine_.RunFrames(39, 0.01f);
  EXPECT_TRUE(source_.isPlaying());
  engine_.RunFrames(2, 0.01f);
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, SlowedGameTimeMakesItLastLonger) {
  Time::SetTimeScale(0.5f);
  source_.Play();
  engine_.RunFrames(119, 0.01f);  // 1.19 s of real frames, 0.595 s of game time
  EXPECT_TRUE(source_.isPlaying());
  engine_.RunFrames(2, 0.01f);
  EXPECT_FALSE(source_.isPlaying());
}

TEST_F(AudioSourceTest, DeactivatingStopsAndAnInactiveSourceDoesNotStart) {
  source_.Play();
  source_.gameObject().SetActive(false);
  EXPECT_FALSE(source_.isPlaying());

  // Capturing has to begin before Play, which reports the refusal in the log.
  LogCapture log;
  source_.Play();
  EXPECT_FALSE(source_.isPlaying());
  EXPECT_TRUE(log.Contains("cannot play a disabled audio source: Speaker"));
}

// voiceCount includes a source that has not played yet, while PlayingVoices does not. A frame runs
// after Destroy before the count is expected to drop.
TEST_F(AudioSourceTest, IsKnownToTheAudioSystemWhileItExists) {
  AudioSystem& system = engine_.System<AudioSystem>();
  EXPECT_EQ(system.voiceCount(), 1);
  source_.Play();
  ASSERT_EQ(system.PlayingVoices().size(), 1u);
  EXPECT_EQ(system.PlayingVoices()[0].voiceId, source_.voice().id());
  engine_.scene().Destroy(source_.gameObject());
  engine_.RunFrames(1);
  EXPECT_EQ(system.voiceCount(), 0);
}

TEST_F(AudioSourceTest, EndOfFramePublishesToTheMixer) {
  AudioMixer mixer(1000, 1);
  engine_.System<AudioSystem>().SetOutput(&mixer);
  source_.SetVolume(0.5f);
  source_.Play();
  engine_.RunFrames(1);
  // Published a frame into the sound, it fades in over 5 ms, then plays at its level.
  std::vector<float> samples(10);
  mixer.Render(samples.data(), 10);
  EXPECT_LT(samples[0], 0.25f);
  // Clip level 0.5 times volume 0.5 is 0.25; at 1 kHz the fade covers only the first 5 of the 10
  // samples.
  EXPECT_FLOAT_EQ(samples[9], 0.25f);
}

TEST_F(AudioSourceTest, InstantiatedCopyHasTheSameSettings) {
  source_.SetVolume(0.3f);
  source_.SetPitch(2.0f);
  source_.SetLoop(true);
  source_.playOnAwake = false;
  GameObject& copy = engine_.scene().Instantiate(source_.gameObject());
  auto* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip(), source_.clip());
  EXPECT_FLOAT_EQ(copied->volume(), 0.3f);
  EXPECT_FLOAT_EQ(copied->pitch(), 2.0f);
  EXPECT_TRUE(copied->loop());
  EXPECT_FALSE(copied->isPlaying());
}

TEST(AudioSourceFileTest, AuthoredSourceWithPlayOnAwakeStartsItsClip) {
  Engine engine;
  // playOnAwake is left out, so the test also relies on it being on by default. The extra braces
  // make roots and components arrays holding one object.
  Json scene = {{"roots",
                 {{{"name", "Radio"},
                   {"components",
                    {{{"type", "AudioSource"},
                      {"clip", "sounds/bgm_normal.wav"},
                      {"loop", true},
                      {"volume", 0.4}}}}}}}};
  auto roots = SceneLoader::LoadSceneJson(engine, scene, "radio.json");
  auto* radio = roots[0]->GetComponent<AudioSource>();
  ASSERT_NE(radio, nullptr);
  EXPECT_TRUE(radio->isPlaying());
  EXPECT_TRUE(radio->loop());
  EXPECT_FLOAT_EQ(radio->volume(), 0.4f);
  EXPECT_GT(radio->clip()->length(), 20.0f);
}

TEST(AudioSourceFileTest, MissingSoundFileIsNamedWithTheObjectAndField) {
  Engine engine;
  Json scene = {
      {"roots",
       {{{"name", "Radio"}, {"components", {{{"type", "AudioSource"}, {"clip", "sounds/none.wav"}}}}}}}};
  try {
    SceneLoader::LoadSceneJson(engine, scene, "radio.json");
    // FAIL returns from the test, so a load that succeeds does not reach the checks below.
    FAIL() << "loaded a scene with a missing sound";
  } catch (const SceneFileError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find("radio.json"), std::string::npos) << message;
    EXPECT_NE(message.find("AudioSource.clip"), std::string::npos) << message;
    EXPECT_NE(message.find("sounds/none.wav"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace engine
