// The level loop: which level is loaded, when the stored index moves, the picture, and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "shell/main.h"
#include "support/temp_data_folder.h"
#include "village/player.h"

namespace {

// Runs Main's level loop on small levels built in code and watches which copy is loaded and what
// index is stored. Templates go into the asset scene and Main gets them as a list; once frames
// run, it loads a copy and waits for a completion or a reset. The tests raise those requests by
// calling Main directly, then advance the clock and look at the level's name, the picture and the
// key-value store. Templates, stored index and Main must all be set up before the first frame.
class LevelLoopTest : public ::testing::Test {
 protected:
  // Level templates in the asset scene, named "Level0", "Level1", ...; each carries a player.
  void MakeTemplates(int count) {
    for (int i = 0; i < count; ++i) {
      auto& root = engine.assetScene().CreateGameObject("Level" + std::to_string(i));
      auto& level = root.AddComponent<Level>();
      auto& hero = engine.assetScene().CreateGameObject("Player", &root.transform());
      // The reference points at the template's own player, so a copied level is right only if its
      // reference is moved to the copied player.
      level.player.Reset(&hero.AddComponent<Player>());
      templates.emplace_back(&level);
    }
  }
  // Call it after MakeTemplates, since the list is copied into Main here and later templates would
  // not reach it, and before running frames.
  Main& MakeMain() {
    auto& ui = engine.scene().CreateGameObject("UI");
    auto& picture = engine.scene().CreateGameObject("LevelComplete", &ui.transform());
    image = &picture.AddComponent<engine::Image>();
    auto& complete = picture.AddComponent<Tovax::HyperCasual::LevelComplete>();
    complete.image.Reset(image);
    auto& mainUi = ui.AddComponent<MainUi>();
    mainUi.levelComplete.Reset(&complete);
    auto& handlerObject = engine.scene().CreateGameObject("InputHandler");
    handler = &handlerObject.AddComponent<Tovax::FullScreenInputHandler>();

    auto& mainObject = engine.scene().CreateGameObject("Main");
    Main& main = mainObject.AddComponent<Main>();
    main.mainUi.Reset(&mainUi);
    main.inputHandler.Reset(handler);
    main.levelList = templates;
    return main;
  }
  std::string LoadedName(const Main& main) const {
    return main.level ? main.level->gameObject().name : std::string("(none)");
  }
  // The default of -100 means that nothing is stored; it cannot be mistaken for a real index, not
  // even 0.
  int Stored() const { return engine::KeyValueStore::Default().GetInt("levelIndex", -100); }

  // Declared before the engine, so the folder is in place when the engine is built and is removed
  // only after the engine is gone.
  TempDataFolder data;
  engine::Engine engine;
  std::vector<engine::Ref<Level>> templates;
  engine::Image* image = nullptr;
  Tovax::FullScreenInputHandler* handler = nullptr;
};

TEST_F(LevelLoopTest, StoredIndexPicksTheTemplateModuloTheListLength) {
  struct Case {
    int stored;  // -1: nothing stored
    std::string expected;
  };
  // With three templates, 5 % 3 gives Level2, 3 % 3 wraps to Level0 and 7 % 3 gives Level1. With
  // nothing stored the index counts as 0.
  for (const Case& c : {Case{-1, "Level0"}, Case{5, "Level2"}, Case{3, "Level0"}, Case{7, "Level1"}}) {
    TempDataFolder folder;
    // Each case has its own folder and engine, made before the index is stored, so the case with
    // nothing stored and the others start from a clean state.
    engine::Engine local;
    if (c.stored >= 0) engine::KeyValueStore::Default().SetInt("levelIndex", c.stored);
    std::vector<engine::Ref<Level>> list;
    for (int i = 0; i < 3; ++i) {
      auto& root = local.assetScene().CreateGameObject("Level" + std::to_string(i));
      list.emplace_back(&root.AddComponent<Level>());
    }
    // This Main has no UI or input handler and its levels have no player, so loading has to cope
    // with those references being empty.
    auto& main = local.scene().CreateGameObject("Main").AddComponent<Main>();
    main.levelList = list;
    engine::LogCapture quiet;
    local.RunFrames(2);
    EXPECT_EQ(main.level ? main.level->gameObject().name : "(none)", c.expected) << "stored " << c.stored;
    EXPECT_EQ(main.level->transform().parent(), &main.transform());
  }
}

TEST_F(LevelLoopTest, InitHandsThePlayerItsLevelAndTheInputHandler) {
  MakeTemplates(1);
  Main& main = MakeMain();
  engine.RunFrames(2);
  ASSERT_TRUE(main.level);
  auto* player = dynamic_cast<Player*>(main.level->player.get());
  ASSERT_NE(player, nullptr);
  // The template's player sits under another root, so a reference left pointing at the template
  // would fail here.
  EXPECT_TRUE(player->gameObject().transform().IsChildOf(main.level->transform())) << "the copy's own player";
  EXPECT_EQ(player->level.get(), main.level.get());
  EXPECT_EQ(player->inputHandler.get(), handler);
}

TEST_F(LevelLoopTest, CompletionShowsThePictureAndAdvancesTheIndexOnlyAfterTheWait) {
  MakeTemplates(3);
  Main& main = MakeMain();
  engine.RunFrames(2);
  EXPECT_FALSE(image->enabled());
  main.LevelComplete();
  // The two runs straddle the wait: at 1.4 seconds it is still going, at 1.6 it is over. A change
  // to the wait's length must keep it between these or change both numbers.
  engine.RunSeconds(1.4);
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(Stored(), -100) << "nothing is stored before the wait is over";
  EXPECT_EQ(LoadedName(main), "Level0");
  engine.RunSeconds(0.2);
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(main.levelIndex, 1);
  EXPECT_EQ(LoadedName(main), "Level1");
  EXPECT_FALSE(image->enabled());
}

TEST_F(LevelLoopTest, DeathReplaysTheSameTemplateAndStoresTheSameIndex) {
  // With three templates, 4 % 3 gives Level1. The value stored later must still be 4, not the
  // wrapped 1, so the stored index keeps growing past the list's length.
  engine::KeyValueStore::Default().SetInt("levelIndex", 4);
  MakeTemplates(3);
  Main& main = MakeMain();
  engine.RunFrames(2);
  // Kept just to compare addresses; the old level may be destroyed by then, so it must not be
  // dereferenced.
  Level* first = main.level.get();
  EXPECT_EQ(LoadedName(main), "Level1");
  main.LevelReset();
  // A few frames are enough because a reset has no picture and no wait, unlike a completion.
  engine.RunFrames(3);
  EXPECT_EQ(LoadedName(main), "Level1");
  EXPECT_NE(main.level.get(), first) << "a new copy for the new attempt";
  EXPECT_EQ(Stored(), 4);
  EXPECT_FALSE(image->enabled());
}

TEST_F(LevelLoopTest, BothFlagsInOneFrameCountAsACompletion) {
  MakeTemplates(2);
  Main& main = MakeMain();
  engine.RunFrames(2);
  main.LevelComplete();
  main.LevelReset();
  engine.RunSeconds(1.6);
  // A reset would have left the index at 0 and loaded Level0 again, so 1 and Level1 show that the
  // completion wins, even though the reset was requested last.
  EXPECT_EQ(Stored(), 1);
  EXPECT_EQ(LoadedName(main), "Level1");
}

TEST_F(LevelLoopTest, LevelUnderMainIsPlayedFirstWithAWarningThenTheList) {
  MakeTemplates(3);
  engine::KeyValueStore::Default().SetInt("levelIndex", 2);
  Main& main = MakeMain();
  // The level must be under Main before the first frame, when Main looks for one.
  auto& placed = engine.scene().CreateGameObject("PlacedLevel", &main.transform());
  placed.AddComponent<Level>();
  engine::LogCapture log;
  engine.RunFrames(2);
  EXPECT_EQ(LoadedName(main), "PlacedLevel");
  EXPECT_EQ(log.Count("Mainの子に置いてあるレベルを使います。"), 1);
  main.LevelReset();
  engine.RunFrames(2);
  // The placed level serves one attempt only. It does not use up an index, so the reset goes on
  // with the stored 2, and the warning is not logged again.
  EXPECT_EQ(LoadedName(main), "Level2");
  EXPECT_EQ(log.Count("Mainの子に置いてあるレベルを使います。"), 1);
}

TEST_F(LevelLoopTest, EmptyEntryOrEmptyListEndsTheLoopWithTheMessage) {
  // A length of 0 leaves nothing to take the index modulo, while a length of 2 gives a valid index
  // whose entry is empty. Both must end in the same message.
  for (int listLength : {0, 2}) {
    TempDataFolder folder;
    engine::Engine local;
    auto& main = local.scene().CreateGameObject("Main").AddComponent<Main>();
    main.levelList.resize(listLength);  // empty entries
    engine::LogCapture log;
    local.RunFrames(3);
    EXPECT_TRUE(log.Contains("レベルがないよ!")) << "list of " << listLength;
    EXPECT_FALSE(main.level);
    // Three frames have run, so a loop that tried again on the next frame would have logged the
    // message more than once.
    EXPECT_EQ(log.Count("レベルがないよ!"), 1) << "the loop stops after the failure";
  }
}

}  // namespace
