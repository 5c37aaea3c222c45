// The staged obstacle's smash, its order of burst and anger effect, its experience and its regrowth.
#include <gtest/gtest.h>

#include <vector>

#include "platform/loop/time.h"
#include "platform/physics/fracture_burst.h"
#include "platform/physics/fracture_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene.h"
#include "promo/movie_distruction.h"
#include "promo/movie_distruction_cue.h"
#include "promo_test_scene.h"
#include "world/world_manager.h"

namespace {

// Obstacles are built by hand and smashed by starting their coroutine directly, with no bear or
// collider involved. The fixture listens to the world manager and keeps each anger request, so a
// test can check both its contents and its moment.
class MovieDistructionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = &engine.scene().CreateGameObject("WorldManager").AddComponent<WorldManager>();
    // The body's visibility is read inside the callback, because by the time a test looks the
    // burst is over and the order would be lost. `obstacle` may still be null here, hence the
    // guard.
    world->OnDisplayedAngry.Add([this](engine::Transform* place, int amount) {
      angerRequests.push_back({place, amount, obstacle && obstacle->currentObject->activeSelf()});
    });
  }
  MovieDistruction& MakeObstacle(const std::string& name, int exp = 3) {
    auto& root = engine.scene().CreateGameObject(name);
    auto& body = engine.scene().CreateGameObject("Barrel", &root.transform());
    body.AddComponent<engine::MeshRenderer>().mesh = "cylinder";
    // The two parts give the body children, which the regrowth test needs to see that they are
    // shown again.
    for (const char* part : {"Lid", "Hoop"}) engine.scene().CreateGameObject(part, &body.transform());
    auto& balloon = engine.scene().CreateGameObject("Balloon", &root.transform());
    auto& smashable = root.AddComponent<MovieDistruction>();
    smashable.exp = exp;
    smashable.currentObject.Reset(&body);
    smashable.speachBalloon.Reset(&balloon);
    return smashable;
  }
  // The routine runs on the target itself, so the caller must run the engine to take it past its
  // first wait.
  void Smash(MovieDistruction& target) { target.StartRoutine(target.DestroyObject()); }

  struct AngerRequest {
    engine::Transform* place;
    int amount;
    bool bodyStillShown;
  };
  // Members are destroyed in reverse order, so the data folder outlives the engine.
  promo_test::TempDataFolder data;
  engine::Engine engine;
  WorldManager* world = nullptr;
  // A test must set this to the obstacle it smashes, otherwise `bodyStillShown` is recorded as
  // false whatever the body does.
  MovieDistruction* obstacle = nullptr;
  std::vector<AngerRequest> angerRequests;
};

TEST_F(MovieDistructionTest, BurstsBeforeTheAngerEffectAndGivesExperienceOnce) {
  obstacle = &MakeObstacle("Barrels");
  engine.RunFrames(1);
  const int expBefore = world->GetExp();
  Smash(*obstacle);
  Smash(*obstacle);  // a second touch while smashed does nothing
  EXPECT_FALSE(obstacle->isEnabled);
  EXPECT_FALSE(obstacle->speachBalloon->activeSelf());

  // The burst comes 0.2 s after the touch, so the body is still shown at 0.15 s and gone at 0.25
  // s.
  engine.RunSeconds(0.15);
  EXPECT_TRUE(obstacle->currentObject->activeSelf());
  EXPECT_TRUE(angerRequests.empty());
  engine.RunSeconds(0.1);
  EXPECT_FALSE(obstacle->currentObject->activeSelf());
  ASSERT_EQ(angerRequests.size(), 1u);
  EXPECT_EQ(angerRequests[0].place, &obstacle->transform());
  EXPECT_EQ(angerRequests[0].amount, 3);
  EXPECT_FALSE(angerRequests[0].bodyStillShown) << "the anger effect came before the burst";
  EXPECT_GT(engine::FractureWorld::Current().flyingCount(), 0u);

  engine.RunSeconds(1.1);  // 1.35 s after the touch
  EXPECT_EQ(world->GetExp(), expBefore);
  // The experience is due at 0.2 + 1.2 = 1.4 s. The checks stand at 1.35 s and 1.45 s, one on each
  // side.
  engine.RunSeconds(0.1);
  EXPECT_EQ(world->GetExp(), expBefore + 3);
  // Three more seconds would reveal a second payment from the repeated touch.
  engine.RunSeconds(3);
  EXPECT_EQ(world->GetExp(), expBefore + 3);
}

TEST_F(MovieDistructionTest, ExperienceWaitsOnRealTime) {
  obstacle = &MakeObstacle("Barrels", 2);
  engine.RunFrames(1);
  // Half speed separates the two clocks: the experience is due at 0.4 + 1.2 = 1.6 s, whereas a
  // wait in game time would end at 0.4 + 2.4 = 2.8 s.
  engine::Time::SetTimeScale(0.5f);
  const int expBefore = world->GetExp();
  Smash(*obstacle);
  // The smash waits 0.2 s of game time (0.4 s real), the experience 1.2 s of real time after that.
  engine.RunSeconds(1.55);
  EXPECT_EQ(world->GetExp(), expBefore);
  // Moves from 1.55 s to 1.65 s, across the 1.6 s at which the experience is due.
  engine.RunSeconds(0.1);
  EXPECT_EQ(world->GetExp(), expBefore + 2);
}

TEST_F(MovieDistructionTest, GrowsBackWithABounceButTheBalloonStaysHidden) {
  obstacle = &MakeObstacle("Barrels");
  engine.RunFrames(1);
  Smash(*obstacle);
  // Regrowth falls between 10.1 s and 10.25 s after the touch, so here the obstacle must still be
  // hidden and disabled.
  engine.RunSeconds(10.1);
  EXPECT_FALSE(obstacle->currentObject->activeSelf());
  EXPECT_FALSE(obstacle->isEnabled);
  // One part is switched off while the body is hidden, so the later check proves that regrowth
  // turns the children on as well as the body.
  obstacle->currentObject->transform().GetChild(0)->gameObject().SetActive(false);

  engine.RunSeconds(0.15);  // 10.25 s
  engine::GameObject& body = *obstacle->currentObject;
  EXPECT_TRUE(body.activeSelf());
  for (engine::Transform* part : body.transform().children()) EXPECT_TRUE(part->gameObject().activeSelf());
  EXPECT_TRUE(obstacle->isEnabled);
  // Caught in the middle of the bounce, the scale lies from 0.7 up to but not including 1. Half a
  // second later it has to be exactly 1.
  EXPECT_LT(body.transform().localScale().x, 1.0f);
  EXPECT_GE(body.transform().localScale().x, 0.7f);
  engine.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(body.transform().localScale().x, 1.0f);
  EXPECT_FALSE(obstacle->speachBalloon->activeSelf());

  Smash(*obstacle);  // grown back: it can be smashed again
  engine.RunSeconds(0.3);
  EXPECT_FALSE(body.activeSelf());
}

// Both passes smash the same kind of crate and differ only in whether the scene holds a
// FractureBurst. The number of flying pieces shows whose settings were used.
TEST(MovieDistructionBurstTest, FollowsTheSceneEffectOrTheDefault) {
  for (bool sceneEffect : {false, true}) {
    SCOPED_TRACE(sceneEffect ? "scene effect" : "default burst");
    engine::Engine local;
    if (sceneEffect) {
      auto& effect = local.scene().CreateGameObject("Effects").AddComponent<engine::FractureBurst>();
      // A small count keeps the results apart: with it at most 8 * 2 = 16 pieces may fly, and the
      // default burst has to exceed 16.
      effect.options.fragmentCount = 8;
    }
    auto& root = local.scene().CreateGameObject("Crate");
    auto& body = local.scene().CreateGameObject("Body", &root.transform());
    body.AddComponent<engine::MeshRenderer>();
    auto& crate = root.AddComponent<MovieDistruction>();
    crate.currentObject.Reset(&body);
    local.RunFrames(1);
    crate.StartRoutine(crate.DestroyObject());
    local.RunSeconds(0.3);
    EXPECT_FALSE(body.activeSelf());
    const size_t flying = engine::FractureWorld::Current().flyingCount();
    if (sceneEffect) {
      EXPECT_LE(flying, 8u * 2);
    } else {
      EXPECT_GT(flying, 8u * 2);
    }
  }
}

// With a delay of 1 s and an interval of 0.5 s the targets are due at 1.0 s and 1.5 s. The checks
// at 0.95 s, 1.05 s and 1.55 s fall around those moments, and the middle one shows that the second
// target waits its turn.
TEST_F(MovieDistructionTest, CueSmashesItsTargetsInTurn) {
  MovieDistruction& first = MakeObstacle("First");
  MovieDistruction& second = MakeObstacle("Second");
  auto& cue = engine.scene().CreateGameObject("Cue").AddComponent<MovieDistructionCue>();
  cue.targets = {&first, &second};
  cue.delay = 1;
  cue.interval = 0.5f;
  engine.RunSeconds(0.95);
  EXPECT_TRUE(first.isEnabled);
  engine.RunSeconds(0.1);
  EXPECT_FALSE(first.isEnabled);
  EXPECT_TRUE(second.isEnabled);
  engine.RunSeconds(0.5);
  EXPECT_FALSE(second.isEnabled);
}

}  // namespace
