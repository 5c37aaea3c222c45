/*
 * Drives RunSoundCommand, which renders one sound of the table at a given pitch and writes it as a
 * WAV file or hands it to a playback callback. Exported files are loaded again and judged by
 * length and measured frequency. The exit code is 0 on success, 1 when writing or playing fails,
 * and 2 when the request or the table is refused. Files go to a temporary folder that each test
 * sets up and removes.
 */
#include "sound/sound_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/wav_file.h"
#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "sound/pitch_measure.h"
#include "sound/village_sounds.h"

namespace {

using sound_testing::MeasureFundamental;

class SoundCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("sound_command_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an interrupted run would otherwise mix with this one's, and the refusal tests
    // check that a file is absent.
    std::filesystem::remove_all(folder_);
    // The name of a parameterized test contains a slash, as in RefusesWithExitCode/unknown_key, so
    // the path can be two levels deep.
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Out(const std::string& name) const { return (folder_ / name).string(); }

  engine::AudioClipPtr Export(const std::string& key, float pitch) {
    SoundCommandOptions options;
    options.key = key;
    options.pitch = pitch;
    // The pitch is part of the name, as in SE_TakeItem_1.500000.wav, so two exports of one key do
    // not overwrite each other.
    options.out = Out(key + "_" + std::to_string(pitch) + ".wav");
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(RunSoundCommand(options), 0);
    return engine::WavFile::Load(options.out);
  }

  std::filesystem::path folder_;
};

TEST_F(SoundCommandTest, PickupAtPitchOneAndAHalfSoundsAFifthHigherAndShorter) {
  engine::AudioClipPtr normal = Export("SE_TakeItem", 1.0f);
  engine::AudioClipPtr raised = Export("SE_TakeItem", 1.5f);

  // The same steady stretch of the blip in both: after its short slide up, before it fades.
  double normalHertz = MeasureFundamental(*normal, 0.35, 0.85);
  double raisedHertz = MeasureFundamental(*raised, 0.35, 0.85);
  EXPECT_NEAR(normalHertz, village_sounds::kTakeItemHertz, village_sounds::kTakeItemHertz * 0.01);
  // A fifth is the ratio 3:2, so the frequency ratio equals the pitch; 0.015 allows an error of
  // one percent.
  EXPECT_NEAR(raisedHertz / normalHertz, 1.5, 0.015);
  // Played 1.5 times as fast, the sound lasts 1/1.5 of the time, and multiplying by 1.5 gives the
  // normal length back.
  EXPECT_NEAR(raised->length() * 1.5, normal->length(), 1e-3);
}

TEST_F(SoundCommandTest, ExportsEveryKeyOfTheTable) {
  for (const char* key : {"SE_CompletedCraft", "SE_Flip", "SE_Cut", "SE_FootStepWood", "BGM_Normal"}) {
    engine::AudioClipPtr clip = Export(key, 1.0f);
    EXPECT_GT(clip->length(), 0.05f) << key;
  }
}

TEST_F(SoundCommandTest, HandsTheRenderedSoundToThePlayer) {
  SoundCommandOptions options;
  options.key = "SE_Cut";
  float heardSeconds = 0.0f;
  EXPECT_EQ(RunSoundCommand(options,
                            [&](const engine::AudioClip& clip) {
                              heardSeconds = clip.length();
                              return true;
                            }),
            0);
  EXPECT_GT(heardSeconds, 0.1f);
  // The callback's answer decides the exit code: false means the sound could not be played.
  EXPECT_EQ(RunSoundCommand(options, [](const engine::AudioClip&) { return false; }), 1);
}

struct RefusalCase {
  const char* name;
  const char* key;
  float pitch;
  const char* table;
  int exitCode;
};

// The base already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in Test a second time.
class SoundCommandRefusalTest : public SoundCommandTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SoundCommandRefusalTest, RefusesWithExitCode) {
  const RefusalCase& c = GetParam();
  SoundCommandOptions options;
  options.key = c.key;
  options.pitch = c.pitch;
  options.out = Out("out.wav");
  // A row without a table path keeps the default table of the options.
  if (*c.table) options.table = c.table;
  EXPECT_EQ(RunSoundCommand(options), c.exitCode);
  // A refused request must leave no output behind.
  EXPECT_FALSE(std::filesystem::exists(options.out));
}

// SE parses as a Sound but is a heading of the list, so it is refused just like an unknown key.
INSTANTIATE_TEST_SUITE_P(Cases, SoundCommandRefusalTest,
                         ::testing::Values(RefusalCase{"unknown_key", "SE_Jump", 1.0f, "", 2},
                                           RefusalCase{"heading_is_no_sound", "SE", 1.0f, "", 2},
                                           RefusalCase{"zero_pitch", "SE_TakeItem", 0.0f, "", 2},
                                           RefusalCase{"negative_pitch", "SE_TakeItem", -1.0f, "", 2},
                                           RefusalCase{"huge_pitch", "SE_TakeItem", 50.0f, "", 2},
                                           RefusalCase{"missing_table", "SE_TakeItem", 1.0f,
                                                       "/no/such/table.json", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundCommandTest, BrokenSoundFileInTheTableIsNamed) {
  std::string table = Out("table.json");
  std::string wav = Out("broken.wav");
  // The file exists but is no WAV, so the failure comes from decoding and not from a missing path.
  ASSERT_TRUE(engine::FileIO::WriteAllText(wav, "not a sound"));
  ASSERT_TRUE(engine::FileIO::WriteAllText(
      table, "{\"_list\": [{\"_sound\": \"SE_Cut\", \"_audioClip\": \"" + wav + "\", \"_volume\": 1}]}"));
  SoundCommandOptions options;
  options.key = "SE_Cut";
  options.table = table;
  options.out = Out("out.wav");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunSoundCommand(options), 2);
  std::string printed = testing::internal::GetCapturedStderr();
  // The message has to name both files: the table that refers to the sound and the sound that
  // cannot be read.
  EXPECT_NE(printed.find(table), std::string::npos) << printed;
  EXPECT_NE(printed.find(wav + ": not a WAV file"), std::string::npos) << printed;
}

TEST_F(SoundCommandTest, UnwritableOutputFails) {
  SoundCommandOptions options;
  options.key = "SE_TakeItem";
  // The key and the table are good and only the folder is missing, hence exit code 1 and not 2.
  options.out = Out("no/such/folder/out.wav");
  engine::LogCapture log;
  EXPECT_EQ(RunSoundCommand(options), 1);
  EXPECT_TRUE(log.Contains(options.out));
}

}  // namespace
