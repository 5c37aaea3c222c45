// The level-template table and the in-game state machine that plays its stages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "shell/common_level_table.h"
#include "shell/game_manager.h"
#include "village/player.h"

namespace {

using APP::Scripts::Common::LevelTable;
using APP::Scripts::InGame::GameManager;
using APP::Scripts::InGame::State;

// Only builds the path; the file need not exist, which the tests of missing templates make use of.
std::string Fixture(const std::string& name) {
  return std::string(VILLAGE_FIXTURES_DIR) + "/promo/" + name;
}

// The order of `paths` is the stage order. The table lives in the engine's scene, so the returned
// reference is good only while that engine exists.
LevelTable& MakeTable(engine::Engine& engine, const std::vector<std::string>& paths) {
  auto& table = engine.scene().CreateGameObject("Table").AddComponent<LevelTable>();
  for (const std::string& path : paths) table._levelMetaDataList.push_back({path, "guid-" + path});
  return table;
}

std::vector<std::string> ThreeStages() {
  return {Fixture("stage_a.json"), Fixture("stage_b.json"), Fixture("stage_c.json")};
}

TEST(LevelTableTest, IndexAndLoopFollowSignedIntegerDivision) {
  struct Case {
    int entries;
    int index;
    int actual;
    int loops;
  };
  // C++ division rounds toward zero: 7 of 3 entries gives index 1 and loop 2, while -4 gives index
  // -1 and loop -1. The actual index can therefore be negative and does not always fit as a list
  // position. An empty table answers 0 for both where a division by zero would otherwise occur.
  const Case cases[] = {
      {3, 7, 1, 2}, {3, 2, 2, 0}, {3, 3, 0, 1}, {3, -1, -1, 0}, {3, -4, -1, -1}, {1, 5, 0, 5}, {0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    engine::Engine engine;
    // The path "x" is never opened, as these three methods are tested on the number of entries
    // alone.
    LevelTable& table = MakeTable(engine, std::vector<std::string>(static_cast<size_t>(c.entries), "x"));
    EXPECT_EQ(table.GetMaxStageCount(), c.entries);
    EXPECT_EQ(table.GetActualLevelIndex(c.index), c.actual) << c.entries << " entries, index " << c.index;
    EXPECT_EQ(table.GetLoopCount(c.index), c.loops) << c.entries << " entries, index " << c.index;
  }
}

TEST(LevelTableTest, LoadPrefabPicksTheEntryOfTheIndex) {
  struct Case {
    int index;
    const char* name;
  };
  // 4 wraps to 1 and 8 to 2. -1 picks the last stage, so loading goes further than
  // GetActualLevelIndex, which leaves -1 negative.
  for (const Case& c : {Case{0, "Stage_A"}, Case{4, "Stage_B"}, Case{8, "Stage_C"}, Case{-1, "Stage_C"}}) {
    engine::Engine engine;
    LevelTable& table = MakeTable(engine, ThreeStages());
    Level* prefab = table.LoadPrefab(c.index);
    ASSERT_NE(prefab, nullptr) << "index " << c.index;
    EXPECT_EQ(prefab->gameObject().name, c.name) << "index " << c.index;
  }
}

TEST(LevelTableTest, MissingResourcesAreWarnedByPathAndGiveNone) {
  engine::Engine engine;
  engine::LogCapture log;
  EXPECT_EQ(LevelTable::Load("NoSuchTable"), nullptr);
  EXPECT_TRUE(log.Contains("LevelTables/NoSuchTableが存在しません"));

  const std::string missing = Fixture("missing_stage.json");
  LevelTable& table = MakeTable(engine, {missing, Fixture("no_level.json")});
  EXPECT_EQ(table.LoadPrefab(0), nullptr);
  // Counted before Instantiate, which looks up the same missing path again.
  EXPECT_EQ(log.Count(missing + "が存在しません"), 1);
  EXPECT_EQ(table.Instantiate(0, nullptr), nullptr);
  // A different failure: this entry is reported for holding no Level, not for being absent.
  EXPECT_EQ(table.LoadPrefab(1), nullptr);
  EXPECT_TRUE(log.Contains("no_level.json: the template has no Level"));

  log.Clear();
  // With false as the second argument a missing template still gives null but leaves the log
  // empty, hence the Clear() just before.
  EXPECT_EQ(table.LoadPrefab(0, false), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(LevelTableTest, InstantiatePlacesTheCopyByLocalCoordinatesUnderTheParent) {
  engine::Engine engine;
  LevelTable& table = MakeTable(engine, ThreeStages());
  auto& holder = engine.scene().CreateGameObject("Holder");
  holder.transform().SetPosition({10, 0, 0});
  Level* copy = table.Instantiate(1, &holder.transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->gameObject().name, "Stage_B");
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  // The template's own (1, 2, 3) is kept as the local position, so the holder at (10, 0, 0) moves
  // the copy to (11, 2, 3) in the world.
  EXPECT_EQ(copy->transform().localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform().position(), engine::Vector3(11, 2, 3));
  EXPECT_NE(copy, table.LoadPrefab(1)) << "the template itself was handed out";
}

// A manager on a table of `stages` with its result pictures (hidden) and an input handler.
struct Rig {
  // Wires everything the manager refers to before any frame runs. No stage is loaded yet at that
  // point, so a test can still set stageIndex or currentState before its first frame.
  explicit Rig(const std::vector<std::string>& stages) {
    auto& canvas = engine.scene().CreateGameObject("Canvas");
    victory = &engine.scene().CreateGameObject("Victory", &canvas.transform()).AddComponent<engine::Image>();
    lose = &engine.scene().CreateGameObject("Lose", &canvas.transform()).AddComponent<engine::Image>();
    victory->SetEnabled(false);
    lose->SetEnabled(false);
    handler = &engine.scene().CreateGameObject("Input").AddComponent<Tovax::FullScreenInputHandler>();
    manager = &engine.scene().CreateGameObject("GameManager").AddComponent<GameManager>();
    manager->levelTable.Reset(&MakeTable(engine, stages));
    manager->victoryImage.Reset(victory);
    manager->loseImage.Reset(lose);
    manager->fullScreenInputHandler.Reset(handler);
  }
  // currentGameContainer is a Ref that turns false once its level is destroyed, so this can be
  // asked at any time while the manager lives.
  std::string Playing() const {
    return manager->currentGameContainer ? manager->currentGameContainer->gameObject().name : "(none)";
  }
  // Whole frames of 1/60 s of real time.
  void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

  // Its scene owns the objects behind the pointers below; once a test destroys one of them, the
  // pointer to it must not be used again.
  engine::Engine engine;
  engine::Image* victory = nullptr;
  engine::Image* lose = nullptr;
  Tovax::FullScreenInputHandler* handler = nullptr;
  GameManager* manager = nullptr;
};

TEST(GameManagerTest, FirstFrameLoadsTheStageAtTheRootAndHandsOverTheInputHandler) {
  Rig rig(ThreeStages());
  rig.engine.RunFrames(1);
  EXPECT_EQ(rig.manager->currentState, State::PLAY);
  ASSERT_EQ(rig.Playing(), "Stage_A");
  Level& level = *rig.manager->currentGameContainer;
  EXPECT_EQ(level.transform().parent(), nullptr);
  EXPECT_EQ(level.transform().position(), engine::Vector3(1, 2, 3));
  auto* player = dynamic_cast<Player*>(level.player.get());
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->level.get(), &level);
  EXPECT_EQ(player->inputHandler.get(), rig.handler);

  rig.Run(1);
  // Compares addresses, since a reloaded Stage_A would carry the same name. The count below also
  // shows that the loaded template is not itself a Level in the scene.
  EXPECT_EQ(rig.manager->currentGameContainer.get(), &level) << "a level in play must not be reloaded";
  EXPECT_EQ(rig.engine.scene().FindObjectsOfType<Level>().size(), 1u);
}

TEST(GameManagerTest, NoneStateRunsNothing) {
  Rig rig(ThreeStages());
  rig.manager->currentState = State::NONE;
  rig.Run(1);
  EXPECT_EQ(rig.Playing(), "(none)");
  EXPECT_TRUE(rig.engine.scene().FindObjectsOfType<Level>().empty());
}

TEST(GameManagerTest, OutcomeShowsItsPictureAndFourSecondsLaterLoadsTheNextOrSameStage) {
  struct Case {
    const char* name;
    int startStage;
    bool complete;
    bool death;
    State outcome;
    int nextStage;
    const char* next;
  };
  // The next stage is (stage + 1) % 3 after a win, so 2 leads to 0, and the same stage after a
  // loss. When both flags are up, the win takes precedence.
  const Case cases[] = {
      {"win in the middle", 1, true, false, State::VICTRY, 2, "Stage_C"},
      {"win on the last stage wraps", 2, true, false, State::VICTRY, 0, "Stage_A"},
      {"loss replays the stage", 1, false, true, State::LOSE, 1, "Stage_B"},
      {"both flags count as a win", 0, true, true, State::VICTRY, 1, "Stage_B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(ThreeStages());
    rig.manager->stageIndex = c.startStage;
    rig.engine.RunFrames(1);
    // Held as a Ref, not a plain pointer, so the check after the reload can ask whether the level
    // is gone without touching freed memory.
    const engine::Ref<Level> finished = rig.manager->currentGameContainer;
    ASSERT_TRUE(finished);
    // Both calls come between frames; the manager notices the result in the frames that follow.
    if (c.complete) finished->Complete();
    if (c.death) finished->Death();

    rig.Run(0.5);
    EXPECT_EQ(rig.manager->currentState, c.outcome);
    const bool won = c.outcome == State::VICTRY;
    EXPECT_EQ(rig.victory->enabled(), won);
    EXPECT_EQ(rig.lose->enabled(), !won);

    rig.Run(3.4);  // 3.9 s after the flag
    EXPECT_EQ(rig.manager->currentGameContainer.get(), finished.get()) << "reloaded before 4 seconds";
    EXPECT_EQ(rig.manager->currentState, c.outcome);

    // 0.5 + 3.4 + 0.3 = 4.2 s after the flag, just past the wait of 4 s, while the checks above
    // stood at 3.9 s. The two close in on the moment from both sides.
    rig.Run(0.3);
    EXPECT_FALSE(finished) << "the finished level was not destroyed";
    EXPECT_EQ(rig.manager->currentState, State::PLAY);
    EXPECT_EQ(rig.manager->stageIndex, c.nextStage);
    EXPECT_EQ(rig.Playing(), c.next);
    EXPECT_EQ(rig.engine.scene().FindObjectsOfType<Level>().size(), 1u);
    EXPECT_FALSE(rig.manager->onEnter[static_cast<size_t>(c.outcome)]) << "entry flags were not cleared";
  }
}

TEST(GameManagerTest, ResultWaitRunsOnRealTime) {
  Rig rig(ThreeStages());
  rig.engine.RunFrames(1);
  // At quarter speed a wait on game time would take 16 real seconds, so a reload within 4.2 s
  // proves that real time is used.
  engine::Time::SetTimeScale(0.25f);
  const engine::Ref<Level> lost = rig.manager->currentGameContainer;
  lost->Death();
  const double gameStart = engine::Time::time();
  rig.Run(3.9);
  EXPECT_EQ(rig.manager->currentGameContainer.get(), lost.get());
  rig.Run(0.3);
  EXPECT_FALSE(lost);
  EXPECT_EQ(rig.Playing(), "Stage_A");
  // 4.2 real seconds are 1.05 game seconds, which confirms that the slowed clock was in force
  // throughout.
  EXPECT_NEAR(engine::Time::time() - gameStart, 4.2 * 0.25, 0.02);
}

TEST(GameManagerTest, LevelThatVanishesDuringPlayIsReplayed) {
  Rig rig(ThreeStages());
  rig.manager->stageIndex = 1;
  rig.engine.RunFrames(1);
  // The level goes away without either flag being raised. The manager must treat that as a loss,
  // which means the usual wait and then the same stage.
  rig.engine.scene().Destroy(rig.manager->currentGameContainer->gameObject());
  rig.Run(0.1);
  EXPECT_EQ(rig.manager->currentState, State::LOSE);
  rig.Run(4.1);
  EXPECT_EQ(rig.Playing(), "Stage_B");
}

TEST(GameManagerTest, MissingTemplateIsRetriedEveryFrameWithARateLimitedWarning) {
  const std::string missing = Fixture("missing_stage.json");
  Rig rig({missing});
  engine::LogCapture log;
  rig.Run(12);
  // The manager stays in IDLE with its entry flag down, so the next frame enters the state afresh
  // and tries to load again.
  EXPECT_EQ(rig.manager->currentState, State::IDLE);
  EXPECT_FALSE(rig.manager->onEnter[static_cast<size_t>(State::IDLE)]);
  // Over 12 s the warnings fall at about 0, 5 and 10 s, although a load is tried in each of the
  // 720 frames.
  EXPECT_EQ(log.Count(missing + "が存在しません"), 3) << "one warning at once, then one per 5 seconds";

  // Mends the path in place. One frame is enough to load, so the 5-second limit holds back the
  // warning only, not the attempt.
  rig.manager->levelTable->_levelMetaDataList[0].loadPath = Fixture("stage_c.json");
  rig.engine.RunFrames(1);
  EXPECT_EQ(rig.Playing(), "Stage_C");
  EXPECT_EQ(rig.manager->currentState, State::PLAY);
}

TEST(GameManagerTest, DestroyedManagerLoadsNothingAfterItsResult) {
  Rig rig(ThreeStages());
  rig.engine.RunFrames(1);
  rig.manager->currentGameContainer->Complete();
  rig.Run(1);
  // Destroyed 1 s into the 4 s wait. The following 5 s run well past its end, so a wait that
  // outlived its manager would show up as a second level or as Stage_B.
  rig.engine.scene().Destroy(rig.manager->gameObject());
  rig.Run(5);
  const auto levels = rig.engine.scene().FindObjectsOfType<Level>();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0]->gameObject().name, "Stage_A");
}

TEST(GameManagerTest, ResultPictureHidesAtItsClampedTime) {
  struct Case {
    float duration;
    double hidesAt;
  };
  // The picture hides 0.5 s before the duration is over, kept within 0.5 to 10 s: 4 gives 3.5, 0.6
  // gives 0.1 and is raised to 0.5, 20 gives 19.5 and is cut to 10. Each case is looked at 0.05 s
  // before and after that time.
  for (const Case& c : {Case{0.6f, 0.5}, Case{20, 10}, Case{4, 3.5}, Case{0.1f, 0.5}, Case{10.6f, 10}}) {
    SCOPED_TRACE("duration " + std::to_string(c.duration));
    engine::Engine engine;
    auto& image = engine.scene().CreateGameObject("Picture").AddComponent<engine::Image>();
    image.SetEnabled(false);
    // Needs no manager. The picture was disabled above, so the call itself has to switch it on.
    GameManager::DisplayResultUI(&image, c.duration);
    engine.RunSeconds(c.hidesAt - 0.05);
    EXPECT_TRUE(image.enabled());
    engine.RunSeconds(0.1);
    EXPECT_FALSE(image.enabled());
  }
}

TEST(GameManagerTest, ResultPictureGrowsLinearlyFromHalfSize) {
  engine::Engine engine;
  auto& image = engine.scene().CreateGameObject("Picture").AddComponent<engine::Image>();
  // An odd starting scale shows that the animation sets its own values and does not multiply the
  // scale it finds.
  image.transform().SetLocalScale(engine::Vector3(3));
  GameManager::DisplayResultUI(&image, 4);
  struct Sample {
    double at;
    float scale;
  };
  double now = 0;
  // From 0.5 to 1.3 in half a second: halfway, at 0.25 s, it is 0.5 + 0.8 / 2 = 0.9, and after 0.5
  // s it stays at 1.3.
  for (const Sample& s : {Sample{0.25, 0.9f}, Sample{0.5, 1.3f}, Sample{2, 1.3f}}) {
    engine.RunSeconds(s.at - now);
    now = s.at;
    const engine::Vector3 scale = image.transform().localScale();
    // At 60 frames a second one frame changes the scale by about 0.027, so the tolerance of 0.03
    // allows for being a single frame off.
    EXPECT_NEAR(scale.x, s.scale, 0.03f) << "at " << s.at;
    EXPECT_EQ(scale.x, scale.y);
    EXPECT_EQ(scale.x, scale.z);
  }
}

}  // namespace
