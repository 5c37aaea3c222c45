// The bear of staged shots walking into disruption objects.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "promo/movie_bear.h"
#include "promo_test_scene.h"
#include "village/disruption_object.h"

namespace {

using promo_test::MakeBox;

// Each test starts with the bear at x = -4, four units from obstacles at x = 0, so contact begins
// only when a test moves it. The attack is followed through two pointers, the animator for the
// layer weight and the particle system for the hit effect.
class MovieBearTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& object = engine.scene().CreateGameObject("Bear");
    object.transform().SetPosition({-4, 0, 0});
    object.AddComponent<engine::CharacterMover>();
    animator = &object.AddComponent<engine::Animator>();
    engine::AnimatorLayer base, attack;
    base.name = "Base";
    base.states.resize(1);
    base.states[0].name = "Walk";
    attack.name = "Attack";
    // Starting at zero weight makes the layer a usable signal: a later reading of 1 can only mean
    // that it was raised during the test.
    attack.weight = 0;
    attack.states.resize(1);
    attack.states[0].name = "Attack";
    attack.states[0].motion = engine::AnimatorMotion::Attack;
    attack.states[0].length = 0.8f;
    attack.states[0].events = {{0.5f, "PlayHitParticle"}};
    animator->layers = {base, attack};
    auto& animation = object.AddComponent<PlayerAnimation>();
    animation.animator.Reset(animator);
    hit =
        &engine.scene().CreateGameObject("HitPs", &object.transform()).AddComponent<engine::ParticleSystem>();
    bear = &object.AddComponent<movieBear>();
    bear->playerAnimator.Reset(&animation);
    bear->hitPs.Reset(hit);
  }
  // An obstacle at `x` whose first child is the intact body.
  DisruptionObject& MakeObstacle(float x, const std::string& tag = "DisruptionObject") {
    auto& root = MakeBox(engine, "Fence", tag, {x, 0.5f, 0}, {1, 1, 1}).gameObject();
    auto& body = engine.scene().CreateGameObject("Planks", &root.transform());
    auto& obstacle = root.AddComponent<DisruptionObject>();
    // The body is a child, so hiding it leaves the tagged root with its collider and component
    // active.
    obstacle.currentObject.Reset(&body);
    return obstacle;
  }
  // Places the bear at `x` in one step instead of moving it there, then runs three frames so the
  // contact can start or end before the caller checks.
  void WalkTo(float x) {
    bear->transform().SetPosition({x, 0, 0});
    engine.RunFrames(3);
  }
  // Index 1 is the attack layer, because SetUp lists the layers as base, then attack.
  float AttackWeight() const { return animator->GetLayerWeight(1); }

  promo_test::TempDataFolder data;
  engine::Engine engine;
  engine::Animator* animator = nullptr;
  engine::ParticleSystem* hit = nullptr;
  movieBear* bear = nullptr;
};

TEST_F(MovieBearTest, SmashesAnIntactObstacleAndKeepsSwinging) {
  DisruptionObject& fence = MakeObstacle(0);
  // The obstacle gets a frame of its own while the bear is still at x = -4.
  engine.RunFrames(1);
  WalkTo(0);
  // `isEnabled` drops as soon as the smash starts, while the body is checked 0.3 s later, after
  // the burst.
  EXPECT_FALSE(fence.isEnabled) << "the smash did not start";
  EXPECT_EQ(AttackWeight(), 1);
  engine.RunSeconds(0.3);
  EXPECT_FALSE(fence.currentObject->activeSelf()) << "the obstacle did not burst";

  WalkTo(6);  // past the obstacle: the contact has ended
  engine.RunSeconds(1);
  EXPECT_EQ(AttackWeight(), 1) << "the bear switched its attack layer off";
}

TEST_F(MovieBearTest, IgnoresWhatItMustNotSmash) {
  struct Case {
    const char* name;
    const char* tag;
    bool bodyActive;
    bool component;
    const char* error;  // expected error fragment, or null
  };
  const Case cases[] = {
      {"smashed and not grown back", "DisruptionObject", false, true, nullptr},
      {"other tag", "Untagged", true, true, nullptr},
      {"tag without the component", "DisruptionObject", true, false, "has no DisruptionObject"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& root = MakeBox(engine, std::string("Obstacle_") + c.name, c.tag, {0, 0.5f, 0}).gameObject();
    auto& body = engine.scene().CreateGameObject("Body", &root.transform());
    body.SetActive(c.bodyActive);
    DisruptionObject* obstacle = nullptr;
    if (c.component) {
      obstacle = &root.AddComponent<DisruptionObject>();
      obstacle->currentObject.Reset(&body);
    }
    // Capturing starts after the obstacle is built, so only messages from the walk and the half
    // second after it count.
    engine::LogCapture log;
    WalkTo(0);
    engine.RunSeconds(0.5);
    EXPECT_EQ(AttackWeight(), 0);
    if (obstacle) {
      EXPECT_TRUE(obstacle->isEnabled) << "a smash was started";
    }
    EXPECT_EQ(body.activeSelf(), c.bodyActive);
    if (c.error) {
      EXPECT_TRUE(log.Contains(c.error));
    } else {
      EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
    }
    // All cases share one bear, so it has to leave the obstacle before the next one is placed at
    // the same spot.
    WalkTo(-4);
    engine.scene().DestroyImmediate(root);
  }
}

TEST_F(MovieBearTest, StrikeMomentOfTheAttackPlaysTheHitEffect) {
  MakeObstacle(0);
  engine.RunFrames(1);
  EXPECT_FALSE(hit->isPlaying());
  WalkTo(0);
  // The run matches the attack state's length of 0.8, which leaves room for its event at 0.5.
  engine.RunSeconds(0.8);
  EXPECT_TRUE(hit->isPlaying());
}

}  // namespace
