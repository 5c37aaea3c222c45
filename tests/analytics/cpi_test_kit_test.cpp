/*
 * Runs the kit through engine frames with a recording SDK and a fresh data folder, then checks the
 * stored JSON record, the queued events and the SDK starts. The kit starts on its first frame, or
 * on an earlier level call, and stores a record if it could read none. From then on frames add
 * play time in memory, while level ends and pause changes write the record out. A test that needs
 * an earlier run seeds the store before it builds the engine. The launcher tests check the same
 * kit when it is created from a template.
 */
#include "analytics/cpi_test_kit.h"

#include <gtest/gtest.h>

#include "analytics/cpi_test_kit_launcher.h"
#include "analytics/kit_test_support.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/key_value_store.h"

namespace Tovax::HyperCasual {
namespace {

// Written out here instead of taken from the kit's own constant, so a renamed key, which would
// lose the records already stored, makes these tests fail.
constexpr const char* kKey = "Tovax.HyperCasual.CpiTestKit.SaveData";

// Events without a custom name, such as level start and level end, show up as "(typed)", so one
// list can check the order of both kinds.
std::vector<std::string> QueuedNames(const Analytics* analytics) {
  std::vector<std::string> names;
  for (const auto& event : analytics->queuedEvents()) names.push_back(event.CustomName().value_or("(typed)"));
  return names;
}

// One run of the application: a fresh engine with a kit object (wrapper + kit) on the same data folder.
class KitRun {
 public:
  // The wrapper is assigned before any frame runs, because the kit takes it up when it starts.
  // Building a KitRun starts nothing: that needs a frame or a level call.
  KitRun() {
    engine::GameObject& object = engine.scene().CreateGameObject("CpiKit");
    wrapper = &object.AddComponent<AdjustWrapper>();
    kit = &object.AddComponent<CpiTestKit>();
    kit->adjust = wrapper;
  }
  // Both components live in this engine's scene, so the two pointers below must not be used after
  // the run is gone.
  engine::Engine engine;
  AdjustWrapper* wrapper;
  CpiTestKit* kit;
};

class CpiTestKitTest : public testing::Test {
 protected:
  engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }

  // The folder and the SDK are fixture members, so they outlive the KitRun made in a test body,
  // and its components shut down while both still exist.
  kit_test::TempDataFolder folder_;
  kit_test::RecordingSdk sdk_;
};

TEST_F(CpiTestKitTest, FirstRunStoresANewRecordQueuesTheOpeningEventsAndStartsTheSdk) {
  KitRun run;
  EXPECT_EQ(run.kit->currentState(), CpiTestKit::State::NotStarted);
  run.engine.Frame(1.0f / 60);
  EXPECT_EQ(run.kit->currentState(), CpiTestKit::State::Ready);
  // The record is stored at the start, before the frame's own time is counted, so the play time
  // still reads 0.0.
  EXPECT_EQ(Store().GetString(kKey), R"({"totalPlayTime":0.0,"levelIndex":0})");
  EXPECT_EQ(QueuedNames(run.kit->analyticsQueue()),
            (std::vector<std::string>{"qz_first_open", "qz_session_start"}));
  EXPECT_EQ(sdk_.starts.size(), 1u);
  EXPECT_TRUE(run.wrapper->isStarted());
}

TEST_F(CpiTestKitTest, SecondRunReadsTheRecordBackAndQueuesOnlyTheSessionStart) {
  // A readable record from before the engine exists stands for an earlier run, and finding it is
  // what leaves out qz_first_open.
  Store().SetString(kKey, R"({"totalPlayTime":12.5,"levelIndex":3})");
  KitRun run;
  engine::LogCapture log;
  run.engine.Frame(0.25f);
  EXPECT_EQ(QueuedNames(run.kit->analyticsQueue()), (std::vector<std::string>{"qz_session_start"}));
  ASSERT_TRUE(run.kit->record());
  EXPECT_EQ(run.kit->record()->levelIndex, 3);
  // The frame that starts the kit also counts: 12.5 from the store plus 0.25 gives 12.75.
  EXPECT_DOUBLE_EQ(run.kit->record()->totalPlayTime, 12.75);
  EXPECT_TRUE(log.Contains(R"({"totalPlayTime":12.5,"levelIndex":3})"));
}

TEST_F(CpiTestKitTest, UnreadableRecordCountsAsFirstOpeningAndIsOverwritten) {
  Store().SetString(kKey, "{not json");
  KitRun run;
  engine::LogCapture log;
  run.engine.Frame(1.0f / 60);
  // The raw text is the first info line even when it cannot be parsed, so a broken record can
  // still be found in the log after the store has been overwritten.
  EXPECT_EQ(log.Texts(engine::LogLevel::Info).at(0), "{not json");
  std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(kKey), std::string::npos);
  EXPECT_EQ(QueuedNames(run.kit->analyticsQueue()),
            (std::vector<std::string>{"qz_first_open", "qz_session_start"}));
  EXPECT_EQ(Store().GetString(kKey), R"({"totalPlayTime":0.0,"levelIndex":0})");
}

TEST_F(CpiTestKitTest, PlayTimeUsesUnscaledStepsCappedAtTheMaximumStep) {
  KitRun run;
  run.engine.Frame(0.1f);  // starts the kit, then counts the frame
  // With a time scale of 0, scaled time would stand still, so any growth after this line comes
  // from the unscaled step.
  run.engine.clock().timeScale = 0;
  run.engine.Frame(2.0f);  // a stall: one third of a second at most
  // About 0.4333 in all. Scaled time would leave it at 0.1, and an uncapped stall would make it
  // 2.1.
  EXPECT_NEAR(run.kit->record()->totalPlayTime, 0.1 + 1.0 / 3.0, 1e-6);
}

TEST_F(CpiTestKitTest, LevelEndReportsTheIndexThenStoresTheNextOne) {
  Store().SetString(kKey, R"({"totalPlayTime":100.0,"levelIndex":4})");
  KitRun run;
  // Starts the kit and lifts the play time from 100 to 100.25 before the level ends.
  run.engine.Frame(0.25f);
  run.kit->OnLevelEnd(false);
  const auto& event = run.kit->analyticsQueue()->queuedEvents().back();
  EXPECT_EQ(event.Type(), Analytics::EventType::LevelEnd);
  ASSERT_EQ(event.Parameters().size(), 2u);
  EXPECT_EQ(event.Parameters()[0].CustomName(), "level_index");
  // The event names the level that was just finished, 4, and only then does the record move on to
  // 5. Raising the index first would report the wrong level.
  EXPECT_EQ(event.Parameters()[0].IntValue(), 4);
  EXPECT_EQ(event.Parameters()[1].CustomName(), "total_play_time");
  EXPECT_EQ(event.Parameters()[1].ValueType(), Analytics::ValueType::Float);
  EXPECT_DOUBLE_EQ(event.Parameters()[1].FloatValue(), 100.25);
  EXPECT_EQ(Store().GetString(kKey), R"({"totalPlayTime":100.25,"levelIndex":5})");
}

TEST_F(CpiTestKitTest, LevelStartBeforeTheFirstFrameStartsTheKitFirst) {
  KitRun run;
  // No frame has run yet, so this call has to start the kit itself. The opening events therefore
  // stand ahead of the level start in the queue.
  run.kit->OnLevelStart();
  EXPECT_EQ(run.kit->currentState(), CpiTestKit::State::Ready);
  EXPECT_EQ(QueuedNames(run.kit->analyticsQueue()),
            (std::vector<std::string>{"qz_first_open", "qz_session_start", "(typed)"}));
  EXPECT_EQ(run.kit->analyticsQueue()->queuedEvents().back().Type(), Analytics::EventType::LevelStart);
  run.engine.Frame(0.1f);
  EXPECT_EQ(sdk_.starts.size(), 1u);  // started once
}

TEST_F(CpiTestKitTest, LoopedLevelEndAlsoSendsTheLoopToken) {
  // Installed before the run is built, so the filled-in tokens are there whenever the kit or its
  // wrapper looks them up.
  kit_test::ScopedKeySets keys({kit_test::ScopedKeySets::Full()});
  KitRun run;
  run.engine.Frame(0.1f);
  // Drops whatever the starting frame sent, so only the tokens of the level end are compared.
  sdk_.events.clear();
  run.kit->OnLevelEnd(true);
  EXPECT_EQ(sdk_.Tokens(),
            (std::vector<std::string>{"tok-AdjustLevelEndEventToken", "tok-AdjustLevelLoopEventToken"}));
}

TEST_F(CpiTestKitTest, PauseAndResumeBothSaveTheRecord) {
  KitRun run;
  run.engine.Frame(0.25f);
  Store().SetString(kKey, "");
  run.engine.SetApplicationPaused(true);
  EXPECT_EQ(Store().GetString(kKey), R"({"totalPlayTime":0.25,"levelIndex":0})");
  // The record has not changed since the pause, so without overwriting the stored text the check
  // after the resume would pass on what the pause had saved.
  Store().SetString(kKey, "");
  run.engine.SetApplicationPaused(false);
  EXPECT_EQ(Store().GetString(kKey), R"({"totalPlayTime":0.25,"levelIndex":0})");
}

TEST_F(CpiTestKitTest, AfterReleaseTheKitOnlyCountsAndSaves) {
  KitRun run;
  run.engine.Frame(0.25f);
  std::unique_ptr<Analytics> analytics;
  engine::Ref<AdjustWrapper> adjust;
  // The caller now owns the queue, and the kit keeps neither it nor the wrapper. Both accessors
  // return null from here on, so callers have to check them.
  run.kit->ReleaseInnerServices(analytics, adjust);
  EXPECT_EQ(run.kit->currentState(), CpiTestKit::State::Released);
  EXPECT_EQ(adjust.get(), run.wrapper);
  ASSERT_NE(analytics, nullptr);
  EXPECT_EQ(run.kit->adjustWrapper(), nullptr);
  EXPECT_EQ(run.kit->analyticsQueue(), nullptr);
  std::size_t queued = analytics->queuedEvents().size();
  run.kit->OnLevelEnd(false);
  EXPECT_EQ(analytics->queuedEvents().size(), queued);
  run.engine.Frame(0.25f);
  EXPECT_EQ(Store().GetString(kKey), R"({"totalPlayTime":0.25,"levelIndex":1})");  // saved at the level end
  // The second frame adds its 0.25 in memory only; the stored text stays behind until something
  // saves again.
  EXPECT_DOUBLE_EQ(run.kit->record()->totalPlayTime, 0.5);
}

TEST_F(CpiTestKitTest, KitWithoutWrapperSaysSoAndKeepsCounting) {
  engine::Engine engine;
  // The wrapper reference is left unset, which is why this test does not use KitRun. The start
  // reports one error and the kit carries on, so level calls are still accepted and time is still
  // counted.
  CpiTestKit& kit = engine.scene().CreateGameObject("CpiKit").AddComponent<CpiTestKit>();
  engine::LogCapture log;
  engine.Frame(0.25f);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(sdk_.starts.empty());
  kit.OnLevelStart();
  EXPECT_DOUBLE_EQ(kit.record()->totalPlayTime, 0.25);
}

TEST(CpiTestKitRecord, ReadsOnlyWellFormedRecords) {
  std::string error;
  // A whole number will do for the play time, but text will not, and the error then names the
  // field. The level index has to be a whole number, so 2.5 is refused.
  EXPECT_TRUE(CpiTestKit::SaveData::FromJson(R"({"totalPlayTime":1,"levelIndex":2})", &error));
  EXPECT_FALSE(CpiTestKit::SaveData::FromJson(R"({"totalPlayTime":"1"})", &error));
  EXPECT_NE(error.find("totalPlayTime"), std::string::npos);
  EXPECT_FALSE(CpiTestKit::SaveData::FromJson(R"({"levelIndex":2.5})", &error));
  EXPECT_FALSE(CpiTestKit::SaveData::FromJson("[]", &error));
  // The play time keeps its four decimals, and a negative index is written as it stands rather
  // than clamped to 0.
  EXPECT_EQ((CpiTestKit::SaveData{1234.5678, -2}).ToJson(), R"({"totalPlayTime":1234.5678,"levelIndex":-2})");
}

// --- the launcher ---

class CpiTestKitLauncherTest : public CpiTestKitTest {
 protected:
  // A member of the derived fixture is destroyed before those of the base, so this engine goes
  // before the SDK and the data folder.
  engine::Engine engine_;
};

TEST_F(CpiTestKitLauncherTest, CreatesOneKitFromThePackagedTemplate) {
  engine_.scene().CreateGameObject("Launcher").AddComponent<CpiTestKitLauncher>();
  // Whichever launcher acts first creates the kit; the other has to find that kit and create none.
  engine_.scene().CreateGameObject("Launcher2").AddComponent<CpiTestKitLauncher>();
  engine_.Frame(1.0f / 60);
  engine_.Frame(1.0f / 60);
  std::vector<CpiTestKit*> kits = engine_.scene().FindObjectsOfType<CpiTestKit>();
  ASSERT_EQ(kits.size(), 1u);
  ASSERT_NE(kits[0]->adjustWrapper(), nullptr);
  // The reference inside the template has to come out pointing at the wrapper on the same new
  // object, not at one elsewhere.
  EXPECT_EQ(&kits[0]->adjustWrapper()->gameObject(), &kits[0]->gameObject());
  EXPECT_EQ(kits[0]->currentState(), CpiTestKit::State::Ready);
  EXPECT_TRUE(kits[0]->adjustWrapper()->isStarted());
}

TEST_F(CpiTestKitLauncherTest, SceneThatHoldsAKitGetsNoOther) {
  engine::GameObject& existing = engine_.scene().CreateGameObject("CpiKit");
  // The right side of an assignment is evaluated first, so the wrapper is added before the kit, as
  // in KitRun.
  existing.AddComponent<CpiTestKit>().adjust = &existing.AddComponent<AdjustWrapper>();
  engine_.scene().CreateGameObject("Launcher").AddComponent<CpiTestKitLauncher>();
  engine_.Frame(1.0f / 60);
  EXPECT_EQ(engine_.scene().FindObjectsOfType<CpiTestKit>().size(), 1u);
}

TEST_F(CpiTestKitLauncherTest, MissingTemplateCreatesNothingAndSaysWhich) {
  kit_test::TempDataFolder emptyAssets;
  // Declared after the folder it points to, so the old assets path is restored before that folder
  // goes away.
  kit_test::ScopedAssetsDir assets(emptyAssets.path());
  engine_.scene().CreateGameObject("Launcher").AddComponent<CpiTestKitLauncher>();
  engine::LogCapture log;
  engine_.Frame(1.0f / 60);
  EXPECT_TRUE(engine_.scene().FindObjectsOfType<CpiTestKit>().empty());
  EXPECT_TRUE(log.Contains("Tovax/HyperCasual/Prefabs/CpiKit"));
}

}  // namespace
}  // namespace Tovax::HyperCasual
