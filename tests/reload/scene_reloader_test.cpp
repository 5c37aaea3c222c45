// Reloading a running village when its files change: an edited price shows on its board with the player
// where they stood; a broken edit keeps the old scene running and shows the loader's message until the fix;
// a template edit reaches every instance of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/reload/scene_reloader.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/transform.h"
#include "platform/storage/file_io.h"
#include "support/temp_data_folder.h"
#include "village/upgrade_board.h"

namespace {

// Runs the village from an editable copy on disk, rewrites that copy while frames go by, and
// checks what the reloader makes of it. The fixture writes the scene, starts recording, loads the
// scene and then follows each engine frame with a reloader step. A test edits by replacing the
// first match of a text and pumps frames until the reload count or the problem text shows the
// outcome; a text that is not found fails the test and comes back unchanged. Boards and players
// are looked up again after a reload, because the old scene's objects are gone.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the village no longer holds " << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class SceneReloaderTest : public ::testing::Test {
 protected:
  SceneReloaderTest() {
    village =
        engine::FileIO::ReadAllText(engine::Resources::AssetsDir() + "/scenes/village.json").value_or("");
    // Start writes into this folder, so it has to exist first.
    std::filesystem::create_directories(data.File("edit"));
  }

  // A copy of the village (its templates from the assets, or `chunk` from a copy of its own), running.
  void Start(const std::string& scene) {
    Write(scenePath, scene);
    reloader.emplace(engine, scenePath, engine::SceneReloader::Options{{"Player"}, {}});
    // Recording starts before the load, so that the files the load reads can be noted: the
    // template test never names its chunk file to the reloader.
    reloader->BeginRecording();
    engine::SceneLoader::LoadScene(engine, scenePath);
    RunFrames(30);
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(1.0f / 60.0f);
      // The reloader gets its turn between frames, never in the middle of one.
      reloader->AfterFrame();
    }
  }
  // Frames (with the real time a change needs to settle) until `done`; false after two seconds.
  template <class Done>
  bool RunUntil(Done done) {
    // The limit is real time, not game time, so a reload that never comes ends the wait instead of
    // hanging the test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Two more frames let the scene run after the change before a test looks at it.
    RunFrames(2);
    return true;
  }
  // ASSERT_TRUE needs a void function, and its failure leaves only this helper, not the calling
  // test.
  static void Write(const std::string& path, const std::string& text) {
    // As an editor saves: a new file renamed over the old one.
    ASSERT_TRUE(engine::FileIO::WriteAllText(path, text));
  }
  // Name and component must both match, and the last match wins. Call it again after a reload: a
  // pointer kept from before would point into the destroyed scene.
  UpgradeBoard* SpeedBoard() {
    engine::GameObject* found = nullptr;
    engine.scene().VisitObjects([&](engine::GameObject& object) {
      if (object.name == "SpeedUpgrade" && object.GetComponent<UpgradeBoard>()) found = &object;
    });
    return found ? found->GetComponent<UpgradeBoard>() : nullptr;
  }
  engine::GameObject* Player() {
    auto players = engine.scene().FindGameObjectsWithTag("Player");
    return players.empty() ? nullptr : players.front();
  }
  bool PanelShown() { return engine.scene().Find(engine::ReloadPanel::kObjectName) != nullptr; }

  TempDataFolder data;
  engine::Engine engine;
  std::string village;
  // Built from `data`, which must therefore stay declared above it.
  std::string scenePath = data.File("edit/village.json");
  // Declared after the engine, so it is destroyed before the engine it was given.
  std::optional<engine::SceneReloader> reloader;
};

TEST_F(SceneReloaderTest, AnEditedPriceShowsOnItsBoardWithThePlayerWhereTheyStood) {
  Start(village);
  ASSERT_NE(SpeedBoard(), nullptr);
  EXPECT_EQ(SpeedBoard()->GetCurrentPrice(), 20);
  ASSERT_NE(Player(), nullptr);
  // Only x and z are chosen; the height stays the player's own.
  const engine::Vector3 stood(2.5f, Player()->transform().position().y, -19.0f);
  Player()->transform().SetPosition(stood);
  RunFrames(5);

  Write(scenePath, Replaced(village, "\"prices\": [20, 40, 70]", "\"prices\": [12, 40, 70]"));
  ASSERT_TRUE(RunUntil([&] { return reloader->reloads() == 1; })) << reloader->problem();
  ASSERT_NE(SpeedBoard(), nullptr);
  EXPECT_EQ(SpeedBoard()->GetCurrentPrice(), 12);
  ASSERT_TRUE(SpeedBoard()->text);
  EXPECT_NE(SpeedBoard()->text->text.find("12"), std::string::npos) << SpeedBoard()->text->text;
  ASSERT_NE(Player(), nullptr);
  EXPECT_NEAR(Player()->transform().position().x, stood.x, 0.05f);
  EXPECT_NEAR(Player()->transform().position().z, stood.z, 0.05f);
  // A second tagged player would mean that both scenes are alive.
  EXPECT_EQ(engine.scene().FindGameObjectsWithTag("Player").size(), 1u) << "the old scene is gone";
}

TEST_F(SceneReloaderTest, ABrokenEditKeepsTheOldSceneAndShowsWhyUntilTheFix) {
  struct Case {
    const char* what;
    std::string from, to, message;
  };
  // The parser stops at the line after the step's, the object's closing brace.
  const auto step = village.find("\"step\": 0.2\n");
  // The line count below walks up to this position, so it must be a real one.
  ASSERT_NE(step, std::string::npos);
  const std::string braceLine = std::to_string(std::count(village.begin(), village.begin() + step, '\n') + 2);
  // The first edit fails in the parser; the second is valid JSON and fails only when the field is
  // read.
  const Case cases[] = {
      {"a comma left out", "\"step\": 0.2\n", "\"step\": 0.2,\n",
       "village.json: invalid JSON at line " + braceLine + ", column"},
      {"a field of the wrong kind", "\"step\": 0.2", "\"step\": \"fast\"",
       "Plaza/SpeedUpgrade/.: UpgradeBoard.step: expected a number"},
  };
  Start(village);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t objects = engine.scene().objectCount();
    // Taken afresh in each round, since each repair is itself a reload: 0 in the first round, 1 in
    // the second.
    const int reloads = reloader->reloads();
    const double time = engine.clock().time;
    Write(scenePath, Replaced(village, c.from, c.to));
    ASSERT_TRUE(RunUntil([&] { return !reloader->problem().empty(); }));
    EXPECT_NE(reloader->problem().find(c.message), std::string::npos) << reloader->problem();
    EXPECT_TRUE(PanelShown());
    EXPECT_NE(reloader->panel().text().find("village.json:"), std::string::npos)
        << "the panel shows the loader's message: " << reloader->panel().text();
    EXPECT_EQ(reloader->reloads(), reloads);
    EXPECT_NE(SpeedBoard(), nullptr) << "the old scene runs on";
    EXPECT_GT(engine.clock().time, time);
    EXPECT_EQ(engine.scene().objectCount(), objects + 3)
        << "nothing of the broken scene is left but the panel";

    Write(scenePath, village);
    ASSERT_TRUE(RunUntil([&] { return reloader->problem().empty(); }));
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(reloader->panel().text(), "");
  }
  // One reload for each repair; the broken edits add none.
  EXPECT_EQ(reloader->reloads(), 2);
}

TEST_F(SceneReloaderTest, ATemplateEditReachesEveryInstance) {
  const std::string chunkPath = data.File("edit/chunk.json");
  const std::string chunk =
      engine::FileIO::ReadAllText(engine::Resources::AssetsDir() + "/templates/chunk.json").value_or("");
  Write(chunkPath, chunk);
  std::string scene = village;
  // 22 is the length of the quoted template name, quotes included. The search resumes at the
  // replaced spot, which no longer matches, so the loop moves on to the next use.
  for (size_t at = 0; (at = scene.find("\"templates/chunk.json\"", at)) != std::string::npos;)
    scene.replace(at, 22, "\"" + chunkPath + "\"");
  Start(scene);
  // Only patches directly under an object named Locked count; the parent is checked first because
  // a root object has none.
  auto patches = [&] {
    std::vector<float> heights;
    engine.scene().VisitObjects([&](engine::GameObject& object) {
      if (object.name == "Patch" && object.transform().parent() &&
          object.transform().parent()->gameObject().name == "Locked")
        heights.push_back(object.transform().localPosition().y);
    });
    return heights;
  };
  auto count = [](const std::vector<float>& heights, float height) {
    return std::count(heights.begin(), heights.end(), height);
  };
  ASSERT_EQ(count(patches(), 0.01f), 8) << "a patch in each of the village's chunks";

  Write(chunkPath, Replaced(chunk, "\"position\": [0, 0.01, 0]", "\"position\": [0, 0.03, 0]"));
  ASSERT_TRUE(RunUntil([&] { return reloader->reloads() == 1; })) << reloader->problem();
  // Eight at the new height and none at the old one: no instance missed the edit.
  EXPECT_EQ(count(patches(), 0.03f), 8);
  EXPECT_EQ(count(patches(), 0.01f), 0);
}

}  // namespace
