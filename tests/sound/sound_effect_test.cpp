/*
 * Follows the pickup sound from request to audio source. PlaySE queues a request whose pitch
 * climbs while pickups follow each other closely; ManualUpdate advances the time between pickups,
 * flushes the queue into sources and asks the emitters. SetAudio has to run first, since requests
 * made before it are counted but never heard, and it queues a first sound itself. The tests step
 * the series by hand with ManualUpdate and run engine frames only where a source has to play to
 * its end.
 */
#include "sound/sound_effect.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "sound/sound_test_support.h"

namespace {

using engine::AudioSource;
using sound_testing::Clip;
using Wembric::Scripts::Presentations::ISoundEmitter;
using Wembric::Scripts::Presentations::SoundEmitEventData;
using Info = SoundMasterData::GameAudioInfo;

class SoundEffectTest : public ::testing::Test {
 protected:
  SoundEffectTest() : effect_(engine_.scene().CreateGameObject("Player").AddComponent<SoundEffect>()) {
    // The table is set before SetAudio runs; its one clip is 0.3 s of silence, 300 samples at 1
    // kHz.
    effect_.soundMasterData = sound_testing::Table({Info(Sound::SE_TakeItem, Clip("take", 0.3))});
  }

  // Pitch of the request the last PlaySE queued.
  float QueuedPitch() const { return effect_.soundEffectsPlayer()->requestingSounds().back().pitch(); }
  // Skips empty slots and finished sources and keeps the slot order, which later tests read as the
  // order of starting.
  std::vector<AudioSource*> PlayingSources() const {
    std::vector<AudioSource*> playing;
    for (const auto& slot : effect_.audioPlayer()->seAudioSources())
      if (slot && slot->isPlaying()) playing.push_back(slot.get());
    return playing;
  }

  engine::Engine engine_;
  SoundEffect& effect_;
};

TEST_F(SoundEffectTest, SetAudioPlaysThePickupOnceAtNormalPitch) {
  effect_.SetAudio();
  ASSERT_NE(effect_.audioDictionary, nullptr);
  // The sound queued by SetAudio counts as the first pickup of a series.
  EXPECT_EQ(effect_.raisedPitchCount(), 1);
  ASSERT_EQ(effect_.soundEffectsPlayer()->requestingSounds().size(), 1u);
  EXPECT_EQ(QueuedPitch(), 1.0f);
  EXPECT_TRUE(PlayingSources().empty());  // heard at the first flush

  effect_.ManualUpdate(0.016f);
  ASSERT_EQ(PlayingSources().size(), 1u);
  EXPECT_EQ(PlayingSources()[0]->gameObject().name, "SE: SE_TakeItem");
  EXPECT_TRUE(effect_.soundEffectsPlayer()->requestingSounds().empty());
}

TEST_F(SoundEffectTest, PickupsHalfASecondApartRiseByAQuarterUpToThreeTimes) {
  effect_.SetAudio();  // the first of the series, at 1.0
  // The nth sound of a series has pitch 1 + 0.25 * (n - 1), capped at 3. This list starts at n =
  // 2, so the cap is reached at n = 9: 1 + 0.25 * 8 = 3.
  const float expected[] = {1.25f, 1.5f, 1.75f, 2.0f, 2.25f, 2.5f, 2.75f, 3.0f, 3.0f, 3.0f};
  for (float pitch : expected) {
    effect_.ManualUpdate(0.5f);
    effect_.PlaySE();
    EXPECT_FLOAT_EQ(QueuedPitch(), pitch);
  }
}

struct GapCase {
  const char* name;
  // The steps add up to the gap between the pickups, so the limit must hold however the time is
  // split into frames.
  std::vector<float> frames;  // frame steps between two pickups
  float secondPitch;
};

class SoundEffectGapTest : public SoundEffectTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(SoundEffectGapTest, SeriesGoesOnOrStartsOver) {
  effect_.SetAudio();
  for (float step : GetParam().frames) effect_.ManualUpdate(step);
  effect_.PlaySE();
  EXPECT_FLOAT_EQ(QueuedPitch(), GetParam().secondPitch);
}

INSTANTIATE_TEST_SUITE_P(Gaps, SoundEffectGapTest,
                         ::testing::Values(GapCase{"exactly_one_second", {1.0f}, 1.25f},
                                           GapCase{"one_second_in_two_frames", {0.5f, 0.5f}, 1.25f},
                                           GapCase{"one_and_a_hundredth", {1.01f}, 1.0f},
                                           GapCase{"long_quiet", {0.25f, 0.5f, 0.75f}, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundEffectTest, SeriesRestartsAtNormalPitchAfterAQuietSecond) {
  effect_.SetAudio();
  effect_.ManualUpdate(0.2f);
  effect_.PlaySE();  // 1.25
  effect_.ManualUpdate(0.2f);
  effect_.PlaySE();  // 1.5
  // 1.5 s is past the limit, so the next pickup opens a new series instead of going on to 1.75.
  effect_.ManualUpdate(1.5f);
  effect_.PlaySE();
  EXPECT_FLOAT_EQ(QueuedPitch(), 1.0f);
  EXPECT_EQ(effect_.raisedPitchCount(), 1);
  effect_.ManualUpdate(0.1f);
  effect_.PlaySE();
  EXPECT_FLOAT_EQ(QueuedPitch(), 1.25f);
}

TEST_F(SoundEffectTest, TwoRequestsInOneFrameBothSoundAtTheNextFlush) {
  effect_.SetAudio();
  effect_.ManualUpdate(0.016f);
  effect_.PlaySE();
  effect_.PlaySE();
  const auto& queued = effect_.soundEffectsPlayer()->requestingSounds();
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_FLOAT_EQ(queued[0].pitch(), 1.25f);
  // No time passes between the two calls, yet the second still climbs a step.
  EXPECT_FLOAT_EQ(queued[1].pitch(), 1.5f);
  // Requests for the same sound keep separate ids, so neither can stand in for the other.
  EXPECT_NE(queued[0].guid(), queued[1].guid());

  effect_.ManualUpdate(0.016f);
  std::vector<AudioSource*> playing = PlayingSources();
  ASSERT_EQ(playing.size(), 3u);  // the start-up sound still rings beside the two new ones
  EXPECT_FLOAT_EQ(playing[1]->pitch(), 1.25f);
  EXPECT_FLOAT_EQ(playing[2]->pitch(), 1.5f);
}

TEST_F(SoundEffectTest, TableWithoutPickupWarnsOncePerRequestAtEachFlush) {
  effect_.soundMasterData = sound_testing::Table({Info(Sound::SE_Flip, Clip("flip", 0.3))});
  engine::LogCapture log;
  effect_.SetAudio();
  effect_.PlaySE();
  EXPECT_EQ(log.Count("未定義のKeyです"), 0);
  effect_.ManualUpdate(0.016f);
  // Two requests were waiting, the one from SetAudio and the one from PlaySE, and each warns when
  // flushed.
  EXPECT_EQ(log.Count("[AudioPlayer] 未定義のKeyです: SE_TakeItem"), 2);
  effect_.ManualUpdate(0.016f);
  // The count stays at 2 because a request that cannot be played is dropped, not tried again.
  EXPECT_EQ(log.Count("未定義のKeyです"), 2);
  EXPECT_TRUE(PlayingSources().empty());
}

TEST_F(SoundEffectTest, PickupEndsAfterItsLengthDividedByThePitch) {
  effect_.SetAudio();
  // A step of zero flushes the queue without adding to the gap between pickups.
  effect_.ManualUpdate(0.0f);  // flush the start-up sound at 1.0
  effect_.ManualUpdate(0.5f);
  effect_.PlaySE();  // 1.25
  effect_.ManualUpdate(0.5f);
  effect_.PlaySE();  // 1.5: 0.3 s of clip last 0.2 s
  effect_.ManualUpdate(0.0f);
  AudioSource* raised = PlayingSources().back();
  ASSERT_FLOAT_EQ(raised->pitch(), 1.5f);
  // 0.3 s / 1.5 = 0.2 s, or 20 frames of 0.01 s. The checks at 19 and 21 frames leave one frame on
  // each side for rounding.
  engine_.RunFrames(19, 0.01f);
  EXPECT_TRUE(raised->isPlaying());
  engine_.RunFrames(2, 0.01f);
  EXPECT_FALSE(raised->isPlaying());
}

class RecordingEmitter : public ISoundEmitter {
 public:
  // Without a sound the emitter declines each time it is asked; with one it asks for that sound at
  // each flush.
  explicit RecordingEmitter(std::optional<Sound> wants) : wants_(wants) {}
  bool HasSoundEmmitEventOnThisFrame(std::optional<SoundEmitEventData>& event) override {
    if (!wants_) return false;
    event.emplace(*wants_, 2.0f);
    return true;
  }
  void OnSoundEmmit(float clipLength) override { heard.push_back(clipLength); }
  std::vector<float> heard;

 private:
  std::optional<Sound> wants_;
};

TEST_F(SoundEffectTest, EmittersAreAskedEachFlushAndToldTheClipLength) {
  RecordingEmitter quiet(std::nullopt), taker(Sound::SE_TakeItem), cutter(Sound::SE_Cut);
  effect_.soundEmitters = {&quiet, &taker, &cutter};
  engine::LogCapture log;
  effect_.SetAudio();
  effect_.ManualUpdate(0.016f);
  effect_.ManualUpdate(0.016f);
  EXPECT_TRUE(quiet.heard.empty());
  // Two flushes bring two answers, each with the 0.3 s of the clip in the table.
  EXPECT_EQ(taker.heard, (std::vector<float>{0.3f, 0.3f}));
  // SE_Cut is not in the table, but its emitter is still answered, with length 0, and a warning is
  // logged at each flush.
  EXPECT_EQ(cutter.heard, (std::vector<float>{0.0f, 0.0f}));
  EXPECT_EQ(log.Count("[AudioPlayer] 未定義のKeyです: SE_Cut"), 2);
}

TEST_F(SoundEffectTest, WithoutATableItStaysSilentAndSaysSo) {
  // Takes away the table the fixture set; the missing table and the unresolved key are then
  // reported separately.
  effect_.soundMasterData = nullptr;
  engine::LogCapture log;
  effect_.SetAudio();
  effect_.ManualUpdate(0.016f);
  EXPECT_TRUE(log.Contains("has no sound table"));
  EXPECT_TRUE(log.Contains("[AudioPlayer] 未定義のKeyです: SE_TakeItem"));
}

TEST_F(SoundEffectTest, RequestsBeforeSetAudioAreDroppedButCounted) {
  effect_.PlaySE();
  effect_.ManualUpdate(0.1f);
  EXPECT_EQ(effect_.raisedPitchCount(), 1);
  effect_.SetAudio();
  // The dropped request counted as the first pickup and only 0.1 s has passed, so the sound from
  // SetAudio is second in the series.
  EXPECT_FLOAT_EQ(QueuedPitch(), 1.25f);
}

}  // namespace
