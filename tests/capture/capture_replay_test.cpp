// Captures: one whose last write was torn replays up to its last whole row; one of another scene, build or
// set of templates is refused, naming both. (A window run captured and replayed: tests/backend.)
#include <gtest/gtest.h>

#include <string>

#include "platform/input/capture/capture_recorder.h"
#include "platform/input/capture/capture_replay.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"
#include "support/temp_data_folder.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

std::string VillagePath() {
  return engine::Resources::AssetsDir() + "/scenes/village.json";
}

TEST(CaptureReplay, ATornLastWriteReplaysUpToTheLastWholeRow) {
  TempDataFolder data;
  const std::string file = data.File("capture.json");
  engine::Engine engine;
  {
    // The recorder lives in its own block so that it is gone before the file is read back.
    engine::CaptureRecorder recorder(engine, file, engine::CaptureStart::Now(VillagePath(), 7));
    for (int frame = 0; frame < 90; ++frame) {
      engine::Input::FeedPointerPosition({float(frame), 100.5f});
      // Down for 10 frames, up for 10, so the recorded input has button changes as well as
      // movement.
      engine::Input::FeedPointerButton(0, frame % 20 < 10);
      // BeforeFrame and AfterFrame enclose the engine's frame, and the input is fed ahead of both.
      recorder.BeforeFrame();
      engine.Frame(kStep);
      recorder.AfterFrame();
      // Flushes after frames 29, 59 and 89, so the last of the three covers the final 30 rows.
      if (frame % 30 == 29) {
        ASSERT_TRUE(recorder.Flush());
      }
    }
  }
  const std::string whole = data.Read("capture.json");
  const engine::CaptureReplay full = engine::CaptureReplay::Load(file);
  EXPECT_EQ(full.length(), 90u);
  EXPECT_EQ(full.start().seed, 7u);
  // Cut inside the closing tail, inside a row, and just after a row's bracket.
  const size_t lastRow = whole.rfind("]]");
  // lastRow is where the final "]]" begins, so lastRow + 1 keeps its first bracket and drops the
  // second.
  for (size_t cut : {whole.size() - 3, whole.size() - 20, lastRow - 3, lastRow + 1}) {
    SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
    data.Write("cut.json", whole.substr(0, cut));
    ASSERT_TRUE(engine::CaptureReplay::IsCaptureFile(data.File("cut.json")));
    const engine::CaptureReplay cutShort = engine::CaptureReplay::Load(data.File("cut.json"));
    EXPECT_TRUE(cutShort.recovered());
    // How many rows survive depends on the cut, so a range is checked: the damage must stay within
    // the last 30 of the 90 rows.
    EXPECT_GT(cutShort.length(), 60u);
    EXPECT_LE(cutShort.length(), 90u);
  }
  // Cut ahead of the "feed" key, the file has no rows to recover, and Load must throw instead of
  // giving an empty replay.
  data.Write("cut.json", whole.substr(0, whole.find("\"feed\"") - 5));
  EXPECT_THROW(engine::CaptureReplay::Load(data.File("cut.json")), engine::CaptureReplayError);
}

TEST(CaptureReplay, ACaptureOfAnotherSceneOrBuildNamesBoth) {
  TempDataFolder data;
  const engine::CaptureStart start = engine::CaptureStart::Now(VillagePath(), 1);
  // An empty message means a match.
  EXPECT_EQ(start.MismatchWith(VillagePath()), "");
  // A trailing space leaves the JSON's meaning alone but changes its bytes, and the hash is taken
  // over bytes.
  data.Write("village.json", engine::FileIO::ReadAllText(VillagePath()).value_or("") + " ");
  struct Case {
    std::string version, scene, wanted;
  };
  // The first case keeps the version and the file name, so the hash alone tells the scenes apart;
  // its wanted text stops at the bracket because the copy's hash is not worked out here. The
  // second keeps the scene and changes the version.
  for (const Case& c : {Case{start.version, data.File("village.json"), "this run has scene village.json ("},
                        Case{"0.1.0", VillagePath(),
                             "of village 0.1.0; this run has scene village.json (" + start.sceneHash +
                                 ") of village " + start.version}}) {
    engine::CaptureStart other = start;
    other.version = c.version;
    const std::string message = other.MismatchWith(c.scene);
    EXPECT_NE(message.find("captured with scene village.json (" + start.sceneHash + ")"), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.wanted), std::string::npos) << message;
  }
  // The templates and tables the scene pulls in count too: one file's bytes changed is another scene.
  const std::string chunk = engine::Resources::AssetsDir() + "/templates/chunk.json";
  data.Write("chunk.json", engine::FileIO::ReadAllText(chunk).value_or("") + " ");
  engine::CaptureStart captured = start;
  captured.filesHash = engine::CaptureStart::HashOfFiles({chunk, VillagePath()});
  // Neither the order of the files nor a file listed twice may change the hash.
  EXPECT_EQ(captured.FilesMismatchWith(engine::CaptureStart::HashOfFiles({VillagePath(), chunk, chunk})), "");
  // The copy keeps the name chunk.json, so the added space has to make the difference.
  EXPECT_NE(
      captured.FilesMismatchWith(engine::CaptureStart::HashOfFiles({VillagePath(), data.File("chunk.json")})),
      "");
}

}  // namespace
