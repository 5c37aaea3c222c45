/*
 * Pins the Sound enum by checking the number, the name, the way back from name to key, and the
 * inspector label of each listed key. The numbers matter outside the code too: a sound table may
 * store a key as its number, so changing one would make such a table refer to another sound.
 */
#include "sound/sound.h"

#include <gtest/gtest.h>

namespace {

struct SoundCase {
  Sound sound;
  int value;
  const char* name;
  const char* inspectorName;
};

class SoundKeyTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundKeyTest, HasItsValueNameAndLabel) {
  const SoundCase& c = GetParam();
  EXPECT_EQ(static_cast<int>(c.sound), c.value);
  EXPECT_EQ(ToString(c.sound), c.name);
  // Parsing must undo ToString, since tables also store keys by name.
  EXPECT_EQ(ParseSound(c.name), c.sound);
  EXPECT_EQ(InspectorName(c.sound), c.inspectorName);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SoundKeyTest,
    ::testing::Values(SoundCase{Sound::Undefined, -1, "Undefined", ""},
                      SoundCase{Sound::SE, 1000, "SE", "=====【SE】====="},
                      SoundCase{Sound::SE_TakeItem, 1010, "SE_TakeItem", "アイテムの取得音"},
                      SoundCase{Sound::SE_ConsumeItem, 1020, "SE_ConsumeItem", "アイテムの消費音"},
                      SoundCase{Sound::SE_CompletedCraft, 1030, "SE_CompletedCraft", "建築の完成"},
                      SoundCase{Sound::SE_Flip, 1040, "SE_Flip", "ひっくり返った"},
                      SoundCase{Sound::SE_Cut, 1050, "SE_Cut", "ハサミで切る"},
                      SoundCase{Sound::SE_FootStepSand, 1300, "SE_FootStepSand", "足音:砂場"},
                      SoundCase{Sound::SE_FootStepGrass, 1310, "SE_FootStepGrass", "足音:草場"},
                      SoundCase{Sound::SE_FootStepStone, 1320, "SE_FootStepStone", "足音:石場"},
                      SoundCase{Sound::SE_FootStepWood, 1330, "SE_FootStepWood", "足音:木場"},
                      SoundCase{Sound::BGM, 8000, "BGM", "=====【BGM】======"},
                      SoundCase{Sound::BGM_Normal, 8010, "BGM_Normal", "BGM:通常"}));

TEST(SoundKeyTest, ValuesOutsideTheListReadAsTheirNumber) {
  // A value outside the list still prints as something readable, its digits, instead of failing.
  EXPECT_EQ(ToString(static_cast<Sound>(1234)), "1234");
  // The label is empty, as it is for Undefined, so an empty label does not tell the two apart.
  EXPECT_EQ(InspectorName(static_cast<Sound>(1234)), "");
  EXPECT_EQ(ParseSound("SE_Jump"), std::nullopt);
  // Names are matched with their exact case.
  EXPECT_EQ(ParseSound("se_takeitem"), std::nullopt);
}

}  // namespace
