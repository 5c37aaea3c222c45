/*
 * Checks the player that turns sound keys into audio sources placed in a fixed number of effect
 * and music slots. A play request looks up its entry, then uses an idle source already in a slot,
 * a pooled or new one for an empty slot, or the oldest playing one when the slots are full. Slots
 * stay ordered by age, with the newest sound last, and surplus idle sources go to a pool as
 * inactive objects. Unknown keys end in a warning and a clip length of zero. The sources live
 * under a root object in the scene, so an engine has to exist before a player.
 */
#include "sound/audio_player.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "sound/sound_test_support.h"
#include "sound/string_key_sounds_data.h"

namespace {

using engine::AudioSource;
using engine::Ref;
using sound_testing::Clip;
using Wembric::Scripts::Presentations::AudioPlayer;
using Info = SoundMasterData::GameAudioInfo;

class AudioPlayerTest : public ::testing::Test {
 protected:
  // The entry volumes of 0.5 and 0.6 let tests see them multiplied by the requested volume. SE_Cut
  // is listed without a clip, and the SE_FootStep keys are left out on purpose for the undefined
  // cases.
  AudioPlayerTest() {
    auto table = sound_testing::Table({Info(Sound::SE_TakeItem, Clip("take", 1.0), 0.5f),
                                       Info(Sound::SE_Flip, Clip("flip", 1.0)), Info(Sound::SE_Cut, nullptr),
                                       Info(Sound::SE_ConsumeItem, Clip("consume", 1.0)),
                                       Info(Sound::SE_CompletedCraft, Clip("craft", 1.0)),
                                       Info(Sound::BGM_Normal, Clip("tune", 2.0), 0.6f)});
    player_ = std::make_unique<AudioPlayer<Sound>>(table->ToDictionary());
  }

  // Returns the clip length the player reports. It starts at -1, so a reported 0 shows that the
  // player wrote it.
  float PlaySe(Sound key, float volume = 1.0f, float pitch = 1.0f) {
    float clipLength = -1.0f;
    player_->PlaySe(key, clipLength, volume, pitch);
    return clipLength;
  }
  // Null when the slot is empty or its source has been destroyed.
  AudioSource* Slot(int index) const { return player_->seAudioSources()[static_cast<size_t>(index)].get(); }
  // Steps of 0.01 seconds keep the end of a clip close to its true time.
  void Advance(double seconds) { engine_.RunSeconds(seconds, 0.01f); }

  // Declared before player_, so the scene outlives the player that has objects in it.
  engine::Engine engine_;
  std::unique_ptr<AudioPlayer<Sound>> player_;
};

// Three effect slots and one music slot by default, all effect slots empty: sources are made when
// first needed.
TEST_F(AudioPlayerTest, MakesTheRootAndDefaultSlots) {
  ASSERT_NE(player_->root(), nullptr);
  EXPECT_EQ(player_->root()->name, "AudioPlayer");
  EXPECT_EQ(engine_.scene().Find("AudioPlayer"), player_->root());
  EXPECT_EQ(player_->seAudioSources().size(), 3u);
  EXPECT_EQ(player_->bgmAudioSources().size(), 1u);
  for (const auto& slot : player_->seAudioSources()) EXPECT_FALSE(slot);
}

// The volume is 0.5 × 0.8 = 0.4. The reported length is the clip's own 1.0 second and is not
// shortened by the pitch of 1.5.
TEST_F(AudioPlayerTest, EffectPlaysOnceWithEntryVolumeTimesVolumeAndThePitch) {
  EXPECT_FLOAT_EQ(PlaySe(Sound::SE_TakeItem, 0.8f, 1.5f), 1.0f);
  AudioSource* source = Slot(0);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->gameObject().name, "SE: SE_TakeItem");
  EXPECT_EQ(source->transform().parent(), &player_->root()->transform());
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
  EXPECT_FALSE(source->loop());
  EXPECT_EQ(source->clip()->name(), "take");
}

TEST_F(AudioPlayerTest, FourthEffectOnThreeSlotsCutsOffTheFirst) {
  PlaySe(Sound::SE_TakeItem);
  PlaySe(Sound::SE_Flip);
  PlaySe(Sound::SE_ConsumeItem);
  AudioSource* first = Slot(0);
  AudioSource* second = Slot(1);
  AudioSource* third = Slot(2);
  // Half way through the one-second clips, so all three slots are still busy and the restart check
  // below has a position to fall back from.
  Advance(0.5);

  // The source in slot 0 is the oldest. It is taken out, the other two move down by one, and it
  // returns at the end with the new clip, so no fourth source is made.
  PlaySe(Sound::SE_CompletedCraft);
  EXPECT_EQ(Slot(0), second);
  EXPECT_EQ(Slot(1), third);
  EXPECT_EQ(Slot(2), first);
  EXPECT_EQ(first->gameObject().name, "SE: SE_CompletedCraft");
  EXPECT_EQ(first->clip()->name(), "craft");
  EXPECT_LT(first->time(), 0.01);  // started over
  EXPECT_EQ(player_->root()->transform().childCount(), 3);
}

// With all three idle, the first is reused and B, then C, go to the pool. The next request finds A
// busy and takes C, the last one put back.
TEST_F(AudioPlayerTest, IdleSourcesAreReusedAndTheRestGoBackToThePoolLastInFirstOut) {
  PlaySe(Sound::SE_TakeItem);
  PlaySe(Sound::SE_Flip);
  PlaySe(Sound::SE_ConsumeItem);
  AudioSource* a = Slot(0);
  AudioSource* b = Slot(1);
  AudioSource* c = Slot(2);
  Advance(1.5);  // all three are over

  PlaySe(Sound::SE_Flip);
  EXPECT_EQ(Slot(0), a);
  EXPECT_EQ(Slot(1), nullptr);
  EXPECT_EQ(Slot(2), nullptr);
  EXPECT_FALSE(b->gameObject().activeSelf());
  EXPECT_FALSE(c->gameObject().activeSelf());

  PlaySe(Sound::SE_TakeItem);  // A still plays
  EXPECT_EQ(Slot(0), a);
  EXPECT_EQ(Slot(1), c);
  EXPECT_TRUE(c->gameObject().activeSelf());
  EXPECT_TRUE(c->isPlaying());
  EXPECT_EQ(player_->root()->transform().childCount(), 3);  // nothing new was made
}

// Playing sources keep their order at the front, and the first idle one follows with the new
// sound. Further idle ones leave their slots even though they could have stayed.
TEST_F(AudioPlayerTest, FirstIdleSourceIsReusedInPlaceAndPlayingOnesStay) {
  PlaySe(Sound::SE_TakeItem);
  PlaySe(Sound::SE_Flip);
  PlaySe(Sound::SE_ConsumeItem);
  AudioSource* a = Slot(0);
  AudioSource* b = Slot(1);
  AudioSource* c = Slot(2);
  // Stopping makes these two idle at once while A plays on, which waiting for the clips to end
  // could not do.
  b->Stop();
  c->Stop();

  PlaySe(Sound::SE_CompletedCraft);  // A plays; B is the first idle one; C goes back
  EXPECT_EQ(Slot(0), a);
  EXPECT_EQ(Slot(1), b);
  EXPECT_EQ(Slot(2), nullptr);
  EXPECT_EQ(b->gameObject().name, "SE: SE_CompletedCraft");
  EXPECT_TRUE(a->isPlaying());
  EXPECT_FALSE(c->gameObject().activeSelf());
}

TEST_F(AudioPlayerTest, SlotSourceDestroyedByOtherCodeCountsAsEmpty) {
  PlaySe(Sound::SE_TakeItem);
  PlaySe(Sound::SE_Flip);
  AudioSource* second = Slot(1);
  // Immediate destruction empties the slot's reference before the next request, which then closes
  // the gap: the second source moves to slot 0 and the new sound follows it.
  engine_.scene().DestroyImmediate(Slot(0)->gameObject());
  PlaySe(Sound::SE_ConsumeItem);
  EXPECT_EQ(Slot(0), second);
  ASSERT_NE(Slot(1), nullptr);
  EXPECT_EQ(Slot(1)->gameObject().name, "SE: SE_ConsumeItem");
}

TEST_F(AudioPlayerTest, KeyWithoutEntryWarnsAndReportsLengthZero) {
  engine::LogCapture log;
  EXPECT_EQ(PlaySe(Sound::SE_FootStepSand), 0.0f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{"[AudioPlayer] 未定義のKeyです: SE_FootStepSand"});
  // The key is rejected before any source is made.
  EXPECT_EQ(player_->root()->transform().childCount(), 0);
}

// The key is in the table, but its entry has no clip, so the lookup fails and the warning is the
// same as for an unknown key.
TEST_F(AudioPlayerTest, EntryWithoutClipIsTreatedAsUndefined) {
  engine::LogCapture log;
  EXPECT_EQ(PlaySe(Sound::SE_Cut), 0.0f);
  EXPECT_TRUE(log.Contains("[AudioPlayer] 未定義のKeyです: SE_Cut"));
  EXPECT_EQ(player_->root()->transform().childCount(), 0);
}

TEST_F(AudioPlayerTest, MusicLoopsAtNormalPitchAndANewTuneTakesItsSlot) {
  player_->PlayBgm(Sound::BGM_Normal, 0.5f);
  AudioSource* music = player_->bgmAudioSources()[0].get();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->gameObject().name, "BGM: BGM_Normal");
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->pitch(), 1.0f);
  // Entry volume times requested volume: 0.6 × 0.5 = 0.3.
  EXPECT_FLOAT_EQ(music->volume(), 0.3f);
  // Well past the end of the two-second clip, so it must have looped to be still playing.
  Advance(5.0);
  EXPECT_TRUE(music->isPlaying());

  player_->PlayBgm(Sound::SE_Flip, 1.0f);  // one music slot: the playing tune is replaced
  EXPECT_EQ(player_->bgmAudioSources()[0].get(), music);
  EXPECT_EQ(music->clip()->name(), "flip");

  engine::LogCapture log;
  // An unknown key leaves the current tune in its slot instead of silencing it.
  player_->PlayBgm(Sound::SE_FootStepWood, 1.0f);
  EXPECT_TRUE(log.Contains("[AudioPlayer] 未定義のKeyです: SE_FootStepWood"));
  EXPECT_EQ(music->clip()->name(), "flip");
}

TEST_F(AudioPlayerTest, DisposeDestroysTheRootAndPooledSources) {
  PlaySe(Sound::SE_TakeItem);
  PlaySe(Sound::SE_Flip);
  // A Ref, not a plain pointer, because it has to be tested after the source is destroyed.
  Ref<AudioSource> pooled = Slot(1);
  // Both clips are over, so the next request reuses the first source and pools the second; Dispose
  // then has one source in a slot and one inactive one to remove.
  Advance(1.5);
  PlaySe(Sound::SE_TakeItem);  // B goes to the pool
  player_->Dispose();
  Advance(0.01);  // destruction takes effect at the end of the frame
  EXPECT_EQ(engine_.scene().Find("AudioPlayer"), nullptr);
  EXPECT_FALSE(pooled);
}

TEST(AudioPlayerConfigTest, ConfiguredSlotCountsAndNoSlotsAtAll) {
  engine::Engine engine;
  auto table = sound_testing::Table({Info(Sound::SE_TakeItem, Clip("take", 1.0))});
  // Effect slots first, then music slots.
  AudioPlayer<Sound>::Config five{5, 2};
  AudioPlayer<Sound> player(&five, table->ToDictionary());
  EXPECT_EQ(player.seAudioSources().size(), 5u);
  EXPECT_EQ(player.bgmAudioSources().size(), 2u);

  // With no slots a known sound still reports its length, so a caller timing something by it gets
  // the usual value.
  AudioPlayer<Sound>::Config none{0, 0};
  AudioPlayer<Sound> silent(&none, table->ToDictionary());
  float clipLength = 0.0f;
  silent.PlaySe(Sound::SE_TakeItem, clipLength, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(clipLength, 1.0f);  // known sound, but no slot to play it on
  EXPECT_EQ(silent.root()->transform().childCount(), 0);
}

TEST(AudioPlayerConfigTest, MissingDictionaryIsAnEmptyOne) {
  engine::Engine engine;
  AudioPlayer<Sound> player(nullptr);
  engine::LogCapture log;
  // Starts away from zero, so the 0 below must come from the player.
  float clipLength = 1.0f;
  player.PlaySe(Sound::SE_TakeItem, clipLength, 1.0f, 1.0f);
  EXPECT_EQ(clipLength, 0.0f);
  EXPECT_TRUE(log.Contains("[AudioPlayer] 未定義のKeyです: SE_TakeItem"));
}

// A text key appears as it is in the source's name and in the warning, where an enum key appears
// by its name.
TEST(AudioPlayerTextKeyTest, TextKeysNameTheSourcesAndTheWarning) {
  engine::Engine engine;
  using Wembric::Scripts::Data::AudioInfo;
  Wembric::Scripts::Data::StringKeySoundsData data({AudioInfo("jump", Clip("jump", 0.5))});
  AudioPlayer<std::string> player(data.ToSoundModel());
  float clipLength = 0.0f;
  player.PlaySe("jump", clipLength, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(clipLength, 0.5f);
  EXPECT_EQ(player.seAudioSources()[0]->gameObject().name, "SE: jump");

  engine::LogCapture log;
  player.PlaySe("land", clipLength, 1.0f, 1.0f);
  EXPECT_TRUE(log.Contains("[AudioPlayer] 未定義のKeyです: land"));
}

}  // namespace
