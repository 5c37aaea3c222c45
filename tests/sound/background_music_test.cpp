// The scene's music: started once on the first frame, looping on its own slot.
#include "sound/background_music.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "sound/sound_test_support.h"

namespace {

using sound_testing::Clip;
using Info = SoundMasterData::GameAudioInfo;

// The component sits on a live scene object and starts with the first frame, so tests set its
// table and volume before running any frame.
class BackgroundMusicTest : public ::testing::Test {
 protected:
  // Uses engine_, which is therefore declared before music_. The scene owns the component; this is
  // a reference to it.
  BackgroundMusicTest() : music_(engine_.scene().CreateGameObject("Sound").AddComponent<BackgroundMusic>()) {}

  engine::Engine engine_;
  BackgroundMusic& music_;
};

TEST_F(BackgroundMusicTest, TuneStartsOnceOnTheFirstFrameAndLoopsOnItsOwnSlot) {
  constexpr double kTuneSeconds = 2.0;
  music_.soundMasterData = sound_testing::Table(
      {Info(Sound::BGM_Normal, Clip("tune", kTuneSeconds), 0.6f), Info(Sound::SE_Flip, Clip("flip", 0.3))});
  music_.volume = 0.5f;
  EXPECT_EQ(music_.audioPlayer(), nullptr) << "nothing before the first frame";

  engine_.RunFrames(1);
  ASSERT_NE(music_.audioPlayer(), nullptr);
  // Taken after the frame in which the tune started, as the zero point for the positions below.
  const double started = engine::Time::time();
  const auto& slots = music_.audioPlayer()->bgmAudioSources();
  ASSERT_EQ(slots.size(), 1u);
  ASSERT_TRUE(slots[0]);
  engine::AudioSource* tune = slots[0].get();
  EXPECT_TRUE(tune->isPlaying());
  EXPECT_EQ(tune->gameObject().name, "BGM: BGM_Normal");
  EXPECT_TRUE(tune->loop());
  // The table's volume times the component's own: 0.3.
  EXPECT_FLOAT_EQ(tune->volume(), 0.6f * 0.5f);
  EXPECT_FLOAT_EQ(tune->pitch(), 1.0f);
  EXPECT_TRUE(music_.audioPlayer()->seAudioSources().empty()) << "the music player has no effect slots";

  // Three tunes long: the same source plays on, its position wrapping with the game clock, which it
  // would not do if it were started again.
  for (int second = 1; second <= 6; ++second) {
    engine_.RunSeconds(1.0);
    ASSERT_TRUE(slots[0]);
    EXPECT_EQ(slots[0].get(), tune);
    EXPECT_TRUE(tune->isPlaying()) << second;
    // Three seconds in, the two-second tune should stand at 3 mod 2 = 1 second. The clock is read
    // anew each time, so frame lengths that do not add up to whole seconds do no harm.
    EXPECT_NEAR(tune->time(), std::fmod(engine::Time::time() - started, kTuneSeconds), 1e-3) << second;
  }
  // Counts the whole scene, which would also show a second source outside the slot.
  EXPECT_EQ(engine_.scene().FindObjectsOfType<engine::AudioSource>().size(), 1u);
}

TEST_F(BackgroundMusicTest, DestroyingTheComponentEndsTheMusic) {
  music_.soundMasterData = sound_testing::Table({Info(Sound::BGM_Normal, Clip("tune", 2.0))});
  engine_.RunFrames(1);
  // A copy of the reference, since the slots belong to a player that is about to go away.
  engine::Ref<engine::AudioSource> tune = music_.audioPlayer()->bgmAudioSources()[0];
  ASSERT_TRUE(tune && tune->isPlaying());
  engine_.scene().Destroy(music_.gameObject());
  // Destroy takes effect at the end of a frame, so one has to pass before the checks.
  engine_.RunFrames(1);
  EXPECT_FALSE(tune) << "the player's sources go with it";
  EXPECT_TRUE(engine_.scene().FindObjectsOfType<engine::AudioSource>(true).empty());
}

struct SilentCase {
  const char* name;
  // When false, soundMasterData stays unset; when true, it is a table that lacks the tune.
  bool withTable;
  // A part of the expected warning, enough to tell the two causes apart.
  const char* warning;
};

// Takes the engine and component from the fixture above and adds the case as a parameter.
class BackgroundMusicSilentTest : public BackgroundMusicTest,
                                  public ::testing::WithParamInterface<SilentCase> {};

TEST_P(BackgroundMusicSilentTest, SaysWhyItStaysSilent) {
  if (GetParam().withTable)
    music_.soundMasterData = sound_testing::Table({Info(Sound::SE_Flip, Clip("flip", 0.3))});
  engine::LogCapture log;
  // Runs many frames, so the count of one below also shows that the start is not tried again on
  // later frames.
  engine_.RunSeconds(1.0);
  EXPECT_EQ(log.Count(GetParam().warning), 1);
  EXPECT_TRUE(engine_.scene().FindObjectsOfType<engine::AudioSource>(true).empty());
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BackgroundMusicSilentTest,
                         ::testing::Values(SilentCase{"no_table", false, "has no sound table"},
                                           SilentCase{"tune_missing_from_table", true,
                                                      "[AudioPlayer] 未定義のKeyです: BGM_Normal"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
