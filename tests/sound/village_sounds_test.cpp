/*
 * Checks the synthesized sounds at three levels: the samples each recipe makes, the packaged wave
 * files and the table the game loads. The parameterized tests run once per entry of Recipes(),
 * calling make() for a new clip, so a new recipe is covered as soon as it is listed. Edge checks
 * differ by kind: effects must begin and end near silence, while the music must join its own start
 * without a jump.
 */
#include "sound/village_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/audio/wav_file.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "sound/pitch_measure.h"
#include "sound/sound_master_data.h"

namespace {

using village_sounds::Recipe;
using village_sounds::Recipes;

float Peak(const engine::AudioClip& clip) {
  float peak = 0.0f;
  for (float sample : clip.data()) peak = std::max(peak, std::fabs(sample));
  return peak;
}

// Starts at the second sample, so a clip with fewer than two samples gives 0.
float LargestStep(const engine::AudioClip& clip) {
  float largest = 0.0f;
  for (size_t i = 1; i < clip.data().size(); ++i)
    largest = std::max(largest, std::fabs(clip.data()[i] - clip.data()[i - 1]));
  return largest;
}

}  // namespace

namespace village_sounds {
// Lives in the namespace of Recipe because GoogleTest finds PrintTo through the argument's
// namespace. In the unnamed namespace it would not be found.
void PrintTo(const Recipe& recipe, std::ostream* out) {
  *out << recipe.fileName;
}
}  // namespace village_sounds

namespace {

class VillageSoundTest : public ::testing::TestWithParam<Recipe> {};

TEST_P(VillageSoundTest, IsAudibleWithHeadroomAndFreeOfClicksAtItsEdges) {
  engine::AudioClipPtr clip = GetParam().make();
  ASSERT_GT(clip->samples(), 0);
  // Has to come before the peak checks: std::max(peak, NaN) returns peak, so Peak would pass over
  // a NaN without showing it.
  for (float sample : clip->data()) ASSERT_TRUE(std::isfinite(sample));
  EXPECT_GT(Peak(*clip), 0.2f);
  EXPECT_LE(Peak(*clip), 0.5f + 1e-6f);  // two or three at once still stay below full scale
  // The music does not need silent edges. Its last sample is followed by its first, so that step
  // is compared with half the largest step inside the clip.
  if (GetParam().key == Sound::BGM_Normal) {
    // The loop point continues the music: no bigger jump than the sound makes anywhere else.
    EXPECT_LE(std::fabs(clip->data().front() - clip->data().back()), LargestStep(*clip) * 0.5f);
    EXPECT_GT(clip->length(), 20.0f);
  } else {
    EXPECT_LT(std::fabs(clip->data().front()), 1e-3f);
    EXPECT_LT(std::fabs(clip->data().back()), 1e-3f);
    EXPECT_LT(clip->length(), 2.5f);
  }
}

TEST_P(VillageSoundTest, PackagedFileMatchesTheSynthesis) {
  engine::AudioClipPtr made = GetParam().make();
  engine::AudioClipPtr packaged =
      engine::WavFile::Load(engine::Resources::AssetsDir() + "/sounds/" + GetParam().fileName);
  // Equal lengths are required before the loop below, which uses one index for both clips.
  ASSERT_EQ(packaged->samples(), made->samples()) << "run village_synth to refresh assets/sounds";
  EXPECT_EQ(packaged->frequency(), made->frequency());
  float difference = 0.0f;
  for (size_t i = 0; i < made->data().size(); ++i)
    difference = std::max(difference, std::fabs(packaged->data()[i] - made->data()[i]));
  // Allows one step of a 16-bit sample, the rounding that storing the floats in a file can cause.
  EXPECT_LE(difference, 1.0f / 32767) << "run village_synth to refresh assets/sounds";
}

INSTANTIATE_TEST_SUITE_P(Sounds, VillageSoundTest, ::testing::ValuesIn(Recipes()),
                         [](const auto& info) { return ToString(info.param.key); });

TEST(VillageSoundsTest, PickupIsAShortSoftToneAtItsPitch) {
  engine::AudioClipPtr clip = village_sounds::TakeItem();
  EXPECT_LE(clip->length(), 0.2f);
  EXPECT_NEAR(sound_testing::MeasureFundamental(*clip, 0.35, 0.85), village_sounds::kTakeItemHertz, 5.0);
}

TEST(VillageSoundsTest, TableGivesEverySoundKeyOneSynthesizedClip) {
  engine::Engine engine;
  auto table = SoundMasterData::Load(SoundMasterData::kGameTablePath);
  std::set<Sound> keys;
  for (const auto& entry : table->list()) {
    // insert() reports false in its second value when the key is already in the set, which reveals
    // a duplicate entry.
    EXPECT_TRUE(keys.insert(entry.id()).second) << ToString(entry.id()) << " listed twice";
    ASSERT_NE(entry.clip(), nullptr) << ToString(entry.id());
    EXPECT_GT(entry.volume(), 0.0f);
    EXPECT_LE(entry.volume(), 1.0f);
  }
  for (Sound key : {Sound::SE_TakeItem, Sound::SE_ConsumeItem, Sound::SE_CompletedCraft, Sound::SE_Flip,
                    Sound::SE_Cut, Sound::SE_FootStepSand, Sound::SE_FootStepGrass, Sound::SE_FootStepStone,
                    Sound::SE_FootStepWood, Sound::BGM_Normal}) {
    EXPECT_TRUE(keys.count(key)) << ToString(key) << " has no sound";
  }
  // With duplicates excluded above, equal counts mean the table has as many different keys as
  // there are recipes, so a recipe added without a table entry fails here.
  EXPECT_EQ(keys.size(), Recipes().size());
}

}  // namespace
