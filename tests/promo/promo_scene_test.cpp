// The packaged promotional scene, stepped on the fixed clock: the shots it stages and the order it plays
// them in.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/anim/pose_rig.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "promo/movie_distruction.h"
#include "promo/promotional_animal.h"
#include "promo/promotional_female_a.h"
#include "promo_test_scene.h"
#include "resources/inventory_manager.h"
#include "shell/common_level_table.h"
#include "shell/game_manager.h"
#include "village/disruption_object.h"
#include "world/world_manager.h"

namespace {

using APP::Scripts::InGame::GameManager;
using APP::Scripts::InGame::State;

// Loads every prefab the table names without playing it, so a wrong path or a shot without a
// player shows up here with its name and not as a failure in the middle of a run.
TEST(PromoLevelTableTest, PackagedTableListsLoadableShots) {
  engine::Engine engine;
  engine::LogCapture log;
  auto* table = APP::Scripts::Common::LevelTable::Load("Promo");
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->GetMaxStageCount(), 2);
  for (int i = 0; i < table->GetMaxStageCount(); ++i) {
    Level* prefab = table->LoadPrefab(i);
    ASSERT_NE(prefab, nullptr) << table->_levelMetaDataList[static_cast<size_t>(i)].loadPath;
    EXPECT_TRUE(prefab->player) << prefab->gameObject().name << " has no player";
  }
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty());
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// Loads the packaged scene and lets the game manager stage its own shots. Tests only advance the
// clock and look at whichever shot is current, so their times depend on the lengths set in the
// scene data.
class PromoSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneLoader::LoadScene(engine, engine::Resources::PathOf("scenes/promo.json"));
    manager = engine.scene().FindObjectOfType<GameManager>();
    ASSERT_NE(manager, nullptr);
  }
  // Runs on until `seconds` since the scene was loaded.
  void RunTo(double seconds) {
    // Times count from the load and are rounded to whole frames at 60 per second: 8.5 s is frame
    // 510, and coming from 6 s (frame 360) runs 150 more. Calls must go forward in time, since
    // only the difference is run.
    const int target = static_cast<int>(seconds * 60 + 0.5);
    engine.RunFrames(target - frames_);
    frames_ = target;
  }
  std::string Shot() const {
    return manager->currentGameContainer ? manager->currentGameContainer->gameObject().name : "(none)";
  }
  // Searches the whole scene but keeps only components below the current shot's container, and
  // returns an empty list between shots.
  template <class T>
  std::vector<T*> InShot() {
    std::vector<T*> found;
    if (!manager->currentGameContainer) return found;
    engine.scene().VisitObjects([&](engine::GameObject& object) {
      if (object.transform().IsChildOf(manager->currentGameContainer->transform()))
        for (T* component : object.GetComponents<T>()) found.push_back(component);
    });
    return found;
  }
  // Eaten cabbages are deactivated and not destroyed, so the active flag is added as 0 or 1.
  int CabbagesLeft() {
    int left = 0;
    for (engine::GameObject* cabbage : engine.scene().FindGameObjectsWithTag("Cabbage"))
      left += cabbage->activeInHierarchy();
    return left;
  }

  promo_test::TempDataFolder data;
  // Declared before the engine, the capture is already open when the scene loads and stays open
  // until the engine is gone.
  engine::LogCapture log;
  engine::Engine engine;
  GameManager* manager = nullptr;
  int frames_ = 0;
};

TEST_F(PromoSceneTest, PlaysTheFieldShotThenTheBearShotThenStartsOver) {
  RunTo(0.1);
  EXPECT_EQ(Shot(), "ShotCabbageField");
  // This early count is the reference for the harvest: at 6 s no cabbage may be left and the
  // inventory must hold exactly this many.
  const int cabbages = CabbagesLeft();
  EXPECT_GE(cabbages, 12);

  RunTo(6);  // the herd has crossed the whole field
  EXPECT_EQ(CabbagesLeft(), 0);
  ASSERT_NE(InventoryManager::Instance.get(), nullptr);
  EXPECT_EQ(InventoryManager::Instance->GetResourcesAmount(CropType::Cabbage), cabbages);
  for (PromotionalAnimal* animal : InShot<PromotionalAnimal>())
    EXPECT_NEAR(animal->transform().position().x, 9, 1e-3);
  auto* female = engine.scene().Find("ShotCabbageField/FemaleA");
  // Pointers are asserted before use, because a failed ASSERT leaves the test while a failed
  // EXPECT would go on and dereference null.
  ASSERT_NE(female, nullptr);
  auto* actor = female->GetComponent<PromotionalFemale_A>();
  ASSERT_NE(actor, nullptr);
  ASSERT_TRUE(actor->animator);
  EXPECT_EQ(actor->animator->GetCurrentStateName(), "Break");

  RunTo(8.5);  // cut: the victory picture
  EXPECT_EQ(manager->currentState, State::VICTRY);
  EXPECT_TRUE(manager->victoryImage->enabled());

  RunTo(12.5);
  ASSERT_EQ(Shot(), "ShotBearSmash");
  ASSERT_NE(WorldManager::Instance.get(), nullptr);
  // Experience is read at the start of the bear shot, before any obstacle has paid out, so the
  // final check compares only the gain.
  const int expBefore = WorldManager::Instance->GetExp();
  // Both lists are collected while the bear shot is current. The same pointers are used again at
  // 21 s, so the shot has to last until then.
  const auto fences = InShot<DisruptionObject>();
  const auto barrels = InShot<MovieDistruction>();
  ASSERT_EQ(fences.size(), 3u);
  ASSERT_EQ(barrels.size(), 3u);

  RunTo(21);  // the bear has walked through every fence, and the cue has burst every barrel
  // The expected gain is summed from each obstacle's own `exp`, so changing those values in the
  // scene doesn't break the test.
  int expected = 0;
  for (DisruptionObject* fence : fences) {
    EXPECT_FALSE(fence->isEnabled) << fence->gameObject().path() << " was not smashed";
    expected += fence->exp;
  }
  for (MovieDistruction* barrel : barrels) {
    EXPECT_FALSE(barrel->isEnabled) << barrel->gameObject().path() << " did not burst";
    expected += barrel->exp;
  }
  // Equality catches an obstacle that pays twice as well as one that never pays.
  EXPECT_EQ(WorldManager::Instance->GetExp(), expBefore + expected);

  RunTo(29);  // cut, picture, and the first shot again
  EXPECT_EQ(manager->stageIndex, 0);
  EXPECT_EQ(Shot(), "ShotCabbageField");
  // The streamed message is evaluated only when the check fails, so `front()` is never called on
  // an empty list.
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning).front();
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

TEST_F(PromoSceneTest, EveryActorIsAJointedVillageFigureDrivenByItsAnimator) {
  // The hero, the animals, the female actor and the bear of both shots: each shows a posed figure
  // (a rig whose animator plays), not a bare capsule.
  for (double at : {0.5, 12.5}) {
    // The two moments fall in different shots, 0.5 s in the field shot and 12.5 s in the bear
    // shot.
    RunTo(at);
    SCOPED_TRACE(Shot());
    std::vector<engine::GameObject*> actors;
    for (auto* animal : InShot<PromotionalAnimal>()) actors.push_back(&animal->gameObject());
    for (auto* female : InShot<PromotionalFemale_A>()) actors.push_back(&female->gameObject());
    // The hero is looked up by name as a child of the shot, while the other actors are found by
    // component type.
    engine::Transform* hero = manager->currentGameContainer->transform().Find("Hero");
    ASSERT_NE(hero, nullptr) << "a shot without its hero";
    actors.push_back(&hero->gameObject());
    // Asking for the hero and at least one more actor keeps the loop below from passing on a
    // nearly empty shot.
    ASSERT_GE(actors.size(), 2u);
    for (engine::GameObject* actor : actors) {
      // Rig and animator are expected on the child called Model, not on the actor's root.
      engine::Transform* model = actor->transform().Find("Model");
      ASSERT_NE(model, nullptr) << actor->path();
      auto* rig = model->gameObject().GetComponent<engine::PoseRig>();
      auto* animator = model->gameObject().GetComponent<engine::Animator>();
      ASSERT_NE(rig, nullptr) << actor->path() << " is no jointed figure";
      ASSERT_NE(animator, nullptr) << actor->path();
      EXPECT_TRUE(rig->body && rig->head && rig->leftArm && rig->rightArm && rig->leftLeg && rig->rightLeg)
          << actor->path() << ": every part of the rig is bound";
      EXPECT_FALSE(animator->GetCurrentStateName().empty()) << actor->path();
    }
  }
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
