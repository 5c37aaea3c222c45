/*
 * Checks the lookup from a sound key to its audio entries, built from a sound table or from a
 * text-keyed asset. A key may have several entries, kept in authored order. TryGet looks at the
 * first one and insists on a clip, while TryGetRandomly draws from all of them without looking at
 * clips. Both report failure by returning false and clearing the output entry.
 */
#include "sound/audio_dictionary.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/loop/random.h"
#include "sound/sound_test_support.h"
#include "sound/string_key_sounds_data.h"

namespace {

using sound_testing::Clip;
using Wembric::Scripts::Data::AudioDictionary;
using Wembric::Scripts::Data::AudioInfo;
using Wembric::Scripts::Data::StringKeySoundsData;
using Info = SoundMasterData::GameAudioInfo;

// Entries of one key are gathered even when another key stands between them, and one without a
// clip keeps its place. An unknown key gives an empty list rather than an error.
TEST(AudioDictionaryTest, GroupsEntriesByKeyInAuthoredOrder) {
  auto dictionary =
      sound_testing::Table({Info(Sound::SE_Cut, Clip("cut1", 0.1)), Info(Sound::SE_Flip, Clip("flip", 0.1)),
                            Info(Sound::SE_Cut, Clip("cut2", 0.1)), Info(Sound::SE_Cut, nullptr)})
          ->ToDictionary();
  const auto& cuts = dictionary->EntriesOf(Sound::SE_Cut);
  ASSERT_EQ(cuts.size(), 3u);
  EXPECT_EQ(cuts[0]->clip()->name(), "cut1");
  EXPECT_EQ(cuts[1]->clip()->name(), "cut2");
  EXPECT_EQ(cuts[2]->clip(), nullptr);
  EXPECT_EQ(dictionary->EntriesOf(Sound::SE_Flip).size(), 1u);
  EXPECT_TRUE(dictionary->EntriesOf(Sound::BGM_Normal).empty());
}

// There is no fallback to a later entry: SE_Flip fails although its second entry has a clip.
TEST(AudioDictionaryTest, TryGetGivesTheFirstEntryOnlyWhenItHasAClip) {
  auto dictionary =
      sound_testing::Table({Info(Sound::SE_Cut, Clip("cut1", 0.1)), Info(Sound::SE_Cut, Clip("cut2", 0.1)),
                            Info(Sound::SE_Flip, nullptr), Info(Sound::SE_Flip, Clip("flip", 0.1))})
          ->ToDictionary();
  AudioDictionary<Sound>::Entry entry;
  ASSERT_TRUE(dictionary->TryGet(Sound::SE_Cut, entry));
  EXPECT_EQ(entry->clip()->name(), "cut1");
  EXPECT_FALSE(dictionary->TryGet(Sound::SE_Flip, entry));  // the first entry has no clip
  // The entry still held cut1 from the call before; a failed lookup clears it, so callers cannot
  // go on with an old sound.
  EXPECT_EQ(entry, nullptr);
  EXPECT_FALSE(dictionary->TryGet(Sound::BGM_Normal, entry));
  EXPECT_FALSE(dictionary->TryGetRandomly(Sound::BGM_Normal, entry));
  EXPECT_EQ(entry, nullptr);
}

TEST(AudioDictionaryTest, TryGetRandomlyPicksEachOfThreeEntries) {
  // A fixed seed makes the draws, and so the counts below, the same on each run.
  engine::Random::InitState(7);
  auto dictionary = sound_testing::Table({Info(Sound::SE_FootStepSand, Clip("a", 0.1)),
                                          Info(Sound::SE_FootStepSand, Clip("b", 0.1)),
                                          Info(Sound::SE_FootStepSand, nullptr)})
                        ->ToDictionary();
  std::map<std::string, int> picks;
  AudioDictionary<Sound>::Entry entry;
  for (int i = 0; i < 600; ++i) {
    ASSERT_TRUE(dictionary->TryGetRandomly(Sound::SE_FootStepSand, entry));
    picks[entry->clip() ? entry->clip()->name() : "none"]++;  // clips are not examined
  }
  ASSERT_EQ(picks.size(), 3u);
  // 600 draws over three entries average 200 each; the margin accepts 140 to 260, about five
  // standard deviations either way.
  for (const auto& [name, count] : picks) EXPECT_NEAR(count, 200, 60) << name;
}

// Text keys behave like enum keys: two entries share "door", and TryGet gives the first, with its
// volume of 0.5.
TEST(AudioDictionaryTest, TextKeyedAssetBuildsADictionary) {
  StringKeySoundsData data(
      {AudioInfo("door", Clip("door", 0.1), 0.5f), AudioInfo("door", Clip("door2", 0.1))});
  auto dictionary = data.ToSoundModel();
  AudioDictionary<std::string>::Entry entry;
  ASSERT_TRUE(dictionary->TryGet("door", entry));
  EXPECT_EQ(entry->id(), "door");
  EXPECT_FLOAT_EQ(entry->volume(), 0.5f);
  EXPECT_EQ(dictionary->EntriesOf("door").size(), 2u);
}

}  // namespace
