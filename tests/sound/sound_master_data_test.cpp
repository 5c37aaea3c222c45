/*
 * Loads sound tables from JSON files and checks that good ones give keys, clips and volumes, while
 * broken ones throw a SceneFileError whose text leads to the file and the faulty entry. The last
 * tests reach the same loader through a scene, where the soundMasterData field of a SoundEffect
 * holds the path of the table. Entries refer to sound files on disk, so the fixture writes a short
 * WAV file into a temporary folder before each test.
 */
#include "sound/sound_master_data.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/audio/wav_file.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"
#include "sound/sound_effect.h"
#include "sound/sound_test_support.h"

namespace {

class SoundMasterDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("sound_master_data_test_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder_);
    // Parameterized test names contain a slash, which makes the folder two levels deep.
    std::filesystem::create_directories(folder_);
    clip_ = (folder_ / "blip.wav").string();
    // A failed ASSERT in SetUp keeps the test body from running without its sound file.
    ASSERT_TRUE(engine::WavFile::Save(clip_, *sound_testing::Clip("blip", 0.25)));
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The file name is fixed, so a second call in one test replaces the first table.
  std::string WriteTable(const std::string& text) {
    std::string path = (folder_ / "table.json").string();
    EXPECT_TRUE(engine::FileIO::WriteAllText(path, text));
    return path;
  }
  // The sound is inserted as raw JSON: a name brings its own quotes, a number has none. Extra
  // fields have to start with a comma.
  std::string Entry(const std::string& sound, const std::string& clip, const std::string& more = "") {
    return "{\"_sound\": " + sound + ", \"_audioClip\": \"" + clip + "\"" + more + "}";
  }

  std::filesystem::path folder_;
  std::string clip_;
};

TEST_F(SoundMasterDataTest, ReadsKeysByNameOrNumberWithClipsAndVolumes) {
  auto table =
      SoundMasterData::Load(WriteTable("{\"_list\": [" + Entry("\"SE_Cut\"", clip_, ", \"_volume\": 0.5") +
                                       ", " + Entry("1010", clip_) + "]}"));
  ASSERT_EQ(table->list().size(), 2u);
  EXPECT_EQ(table->list()[0].id(), Sound::SE_Cut);
  EXPECT_FLOAT_EQ(table->list()[0].volume(), 0.5f);
  // The second entry gives its key as the number 1010, the value of SE_TakeItem.
  EXPECT_EQ(table->list()[1].id(), Sound::SE_TakeItem);
  // The entry has no _volume, so it gets full volume.
  EXPECT_FLOAT_EQ(table->list()[1].volume(), 1.0f);
  EXPECT_FLOAT_EQ(table->list()[1].clip()->length(), 0.25f);
  // This compares pointers, so two separate decodings of the same file would not pass.
  EXPECT_EQ(table->list()[0].clip(), table->list()[1].clip());  // one file, decoded once
}

struct BrokenTableCase {
  const char* name;
  const char* text;  // "$CLIP" stands for a good sound file
  const char* fragment;
};

class BrokenSoundTableTest : public SoundMasterDataTest,
                             public ::testing::WithParamInterface<BrokenTableCase> {};

TEST_P(BrokenSoundTableTest, IsRefusedNamingTheFileAndTheEntry) {
  std::string text = GetParam().text;
  // Replaces the first marker only, which is enough because no row has more than one; rows without
  // it stay as they are.
  if (size_t at = text.find("$CLIP"); at != std::string::npos) text.replace(at, 5, clip_);
  std::string path = WriteTable(text);
  try {
    SoundMasterData::Load(path);
    // FAIL ends the test by returning. An exception of another type passes the catch below and is
    // reported by the framework as a failure.
    FAIL() << "loaded a broken table";
  } catch (const engine::SceneFileError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    // The fragment is matched anywhere in the message, so the wording around it may change.
    EXPECT_NE(message.find(GetParam().fragment), std::string::npos) << message;
  }
}

// Fragments such as _list: [0]: _sound spell out the way to the fault, with entries counted from
// 0. The one for the missing clip stops after the field name and leaves open how the path is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenSoundTableTest,
    ::testing::Values(
        BrokenTableCase{"not_json", "{\"_list\": [", "invalid JSON"},
        BrokenTableCase{"unknown_sound",
                        "{\"_list\": [{\"_sound\": \"SE_Jump\", \"_audioClip\": \"$CLIP\"}]}",
                        "_list: [0]: _sound: unknown sound \"SE_Jump\""},
        BrokenTableCase{"missing_clip_file",
                        "{\"_list\": [{\"_sound\": \"SE_Cut\", \"_audioClip\": \"sounds/none.wav\"}]}",
                        "_list: [0]: _audioClip: "},
        BrokenTableCase{"unknown_field", "{\"_list\": [{\"_sound\": \"SE_Cut\", \"_clip\": \"$CLIP\"}]}",
                        "unknown field \"_clip\""},
        BrokenTableCase{"volume_text", "{\"_list\": [{\"_sound\": \"SE_Cut\", \"_volume\": \"loud\"}]}",
                        "_volume"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundMasterDataTest, MissingTableIsNamed) {
  std::string path = (folder_ / "none.json").string();
  try {
    SoundMasterData::Load(path);
    FAIL();
  } catch (const engine::SceneFileError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
  }
}

TEST_F(SoundMasterDataTest, SceneFileGivesSoundEffectItsTable) {
  engine::Engine engine;
  std::string table = WriteTable("{\"_list\": [" + Entry("\"SE_TakeItem\"", clip_) + "]}");
  // Both roots and components are arrays with a single element, and soundMasterData is given as a
  // path that loading turns into the table.
  engine::Json scene = {
      {"roots",
       {{{"name", "Player"}, {"components", {{{"type", "SoundEffect"}, {"soundMasterData", table}}}}}}}};
  // The scene is already in memory; the file name passed here serves to name it in error messages.
  auto roots = engine::SceneLoader::LoadSceneJson(engine, scene, "player.json");
  auto* effect = roots[0]->GetComponent<SoundEffect>();
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->soundMasterData, nullptr);
  EXPECT_EQ(effect->soundMasterData->list()[0].id(), Sound::SE_TakeItem);

  engine::GameObject& copy = engine.scene().Instantiate(*roots[0]);
  // An instantiated copy points at the same table object instead of loading its own.
  EXPECT_EQ(copy.GetComponent<SoundEffect>()->soundMasterData, effect->soundMasterData);
}

TEST_F(SoundMasterDataTest, SceneFileWithABrokenTableNamesBoth) {
  engine::Engine engine;
  engine::Json scene = {
      {"roots",
       {{{"name", "Player"},
         {"components", {{{"type", "SoundEffect"}, {"soundMasterData", "sounds/none.json"}}}}}}}};
  try {
    engine::SceneLoader::LoadSceneJson(engine, scene, "player.json");
    FAIL();
  } catch (const engine::SceneFileError& error) {
    // The error crosses two loaders, and the scene's name must survive beside the table's so that
    // the faulty reference can be found.
    std::string message = error.what();
    EXPECT_NE(message.find("player.json"), std::string::npos) << message;
    EXPECT_NE(message.find("none.json"), std::string::npos) << message;
  }
}

}  // namespace
