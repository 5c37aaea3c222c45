// The coin and anger bursts: scatter under gravity for a second, then fly to the coin icon on screen.
#include "world/transaction_effect_manager.h"

#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/ui/canvas.h"
#include "resources/object_pool.h"
#include "support/temp_data_folder.h"
#include "world/world_manager.h"

namespace {

// Plays coin and anger bursts in a small scene with a camera, an icon and a particle effect, and
// steps time to look at the particles on both sides of the one-second mark, where scattering gives
// way to steering. The fixture's numbers return in the expectations: a buffer of 5 particles,
// speed 5 and gravity 3. The target's geometry is checked on its own through TargetFor, while the
// anger tests go through the object pool and the world manager.
class TransactionEffectManagerTest : public testing::Test {
 protected:
  TransactionEffectManagerTest() {
    engine::Scene& scene = engine.scene();
    auto& cameraObject = scene.CreateGameObject("MainCamera");
    // The position is set before LookAt, which works out the direction from it.
    cameraObject.transform().SetPosition({0, 10, -10});
    cameraObject.transform().LookAt(engine::Vector3(0, 0, 0));
    camera = &cameraObject.AddComponent<engine::Camera>();
    icon = &scene.CreateGameObject("CoinIcon").AddComponent<engine::UITransform>();
    icon->transform().SetPosition({4, 6, -4});  // a world-space icon

    manager = &scene.CreateGameObject("Effects").AddComponent<TransactionEffectManager>();
    manager->coinAmount = 5;
    manager->moveSpeed = 5;
    manager->gravity = 3;
    manager->mainCamera.Reset(camera);
    manager->coinIcon.Reset(icon);
    coin = &Effect(scene.CreateGameObject("CoinBurst"));
    manager->coinParticle.Reset(coin);
  }

  // The ten-second lifetime outlasts the runs below, so a particle that disappears was taken away
  // and did not die of age.
  static engine::ParticleSystem& Effect(engine::GameObject& object) {
    auto& effect = object.AddComponent<engine::ParticleSystem>();
    effect.main.startLifetime = 10;
    effect.main.startSpeed = 1;
    // World space lets the tests compare particle positions directly with the world-space target.
    effect.main.simulationSpace = engine::ParticleSimulationSpace::World;
    // One burst must exist, because playing an effect sets the count of burst 0.
    effect.emission.bursts = {engine::ParticleBurst{}};
    return effect;
  }

  TempDataFolder folder;
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  engine::UITransform* icon = nullptr;
  TransactionEffectManager* manager = nullptr;
  engine::ParticleSystem* coin = nullptr;
};

TEST_F(TransactionEffectManagerTest, CoinBurstScattersUnderGravityThenSteersWithoutIt) {
  engine.RunFrames(1);
  manager->PlayCoinParticles(4);
  EXPECT_EQ(coin->emission.GetBurst(0).count, 4);
  EXPECT_FLOAT_EQ(coin->main.gravityModifier, 3);
  EXPECT_TRUE(coin->isPlaying());
  // 0.9 s is still inside the scatter second; the 0.2 s that follow carry the run past it to 1.1
  // s.
  engine.RunSeconds(0.9);
  EXPECT_EQ(coin->particleCount(), 4);
  EXPECT_FLOAT_EQ(coin->main.gravityModifier, 3);
  engine.RunSeconds(0.2);
  // Gravity must be off by now, or it would pull the coins away from their path to the icon.
  EXPECT_FLOAT_EQ(coin->main.gravityModifier, 0);
}

TEST_F(TransactionEffectManagerTest, ASecondCoinBurstWhilePlayingIsDropped) {
  engine.RunFrames(1);
  manager->PlayCoinParticles(4);
  engine.RunFrames(3);
  manager->PlayCoinParticles(9);
  // The second request neither changes the count of the running burst nor adds to its particles.
  EXPECT_EQ(coin->emission.GetBurst(0).count, 4);
  engine.RunFrames(1);
  EXPECT_EQ(coin->particleCount(), 4);
}

TEST_F(TransactionEffectManagerTest, TargetLiesOnTheLineOfSightThroughTheIconAtTheEffectsDepth) {
  coin->transform().SetPosition({0, 0, 0});
  engine::Vector3 eye = camera->transform().position();
  engine::Vector3 target = manager->TargetFor(*coin);
  // Depth here is the distance from the eye, not along the camera's axis. The effect at the origin
  // is about 14.14 away and the icon only about 8.25, so the target lies beyond the icon, near
  // (6.86, 3.14, 0.29).
  EXPECT_NEAR(engine::math::Distance(eye, target), engine::math::Distance(eye, {0, 0, 0}), 1e-4);
  engine::Vector3 towardIcon = engine::math::Normalized(icon->transform().position() - eye);
  // A dot product of 1 between unit vectors means the same direction.
  EXPECT_NEAR(glm::dot(engine::math::Normalized(target - eye), towardIcon), 1.0f, 1e-5);
}

TEST_F(TransactionEffectManagerTest, OnAScreenCanvasTheTargetAppearsOnTheIconsPixel) {
  auto& canvas = engine.scene().CreateGameObject("UI").AddComponent<engine::Canvas>();
  auto& screenIcon =
      engine.scene().CreateGameObject("Icon", &canvas.transform()).AddComponent<engine::UITransform>();
  // Equal anchors pin the icon to one point, at 90% of the width and 95% of the height.
  screenIcon.anchorMin = screenIcon.anchorMax = {0.9f, 0.95f};
  manager->coinIcon.Reset(&screenIcon);
  // The frame lays the canvas out, so the icon's position is final before it is read as a pixel.
  engine.RunFrames(1);
  coin->transform().SetPosition({2, 0, 3});
  engine::Vector3 pixel = screenIcon.transform().position();
  engine::Vector3 shown = camera->WorldToScreenPoint(manager->TargetFor(*coin));
  EXPECT_NEAR(shown.x, pixel.x, 0.5);
  EXPECT_NEAR(shown.y, pixel.y, 0.5);
}

TEST_F(TransactionEffectManagerTest, ParticlesFlyAtMoveSpeedAndVanishUpwardOnArrival) {
  engine.RunFrames(1);
  coin->transform().SetPosition({0, 0, 0});
  // With no start speed and no shape the single particle does not scatter, so only gravity moves
  // it before the steering begins.
  coin->main.startSpeed = 0;
  coin->shape.enabled = false;
  manager->PlayCoinParticles(1);
  engine.RunSeconds(1.0);
  engine::Vector3 target = manager->TargetFor(*coin);
  ASSERT_EQ(coin->particleCount(), 1);
  float before = engine::math::Distance(coin->particles()[0].position, target);
  engine.RunFrames(1);
  float after = engine::math::Distance(coin->particles()[0].position, target);
  // One frame at speed 5 brings it 5/60, about 0.083, closer.
  EXPECT_NEAR(before - after, 5.0f / 60.0f, 1e-3);
  // Travel time is distance over speed, plus a margin: a distance of 10 would take 2 s and run for
  // 2.1 s.
  engine.RunSeconds(before / 5.0 + 0.1);
  ASSERT_EQ(coin->particleCount(), 1);
  // An arrived particle is thrown far up out of view instead of being removed, which is why the
  // count is still 1.
  EXPECT_GT(coin->particles()[0].position.y, 99000.0f);
}

TEST_F(TransactionEffectManagerTest, OnlyTheBufferSizeOfABiggerBurstIsSteeredAndKept) {
  engine.RunFrames(1);
  manager->PlayCoinParticles(8);
  engine.RunSeconds(0.5);
  EXPECT_EQ(coin->particleCount(), 8);
  // The run is now at 1.1 s. Steering handles coinAmount particles, so five of the eight are kept
  // and three are dropped.
  engine.RunSeconds(0.6);
  EXPECT_EQ(coin->particleCount(), 5);
}

TEST_F(TransactionEffectManagerTest, AngerBurstsArePooledAtThePlaceAndReturnedAfterThreeRealSeconds) {
  auto& angry = engine.scene().CreateGameObject("AngerTemplate");
  // The template is switched off, so only its pooled copies play.
  angry.SetActive(false);
  Effect(angry);
  manager->angryPrefab.Reset(&angry);
  auto& place = engine.scene().CreateGameObject("Place");
  place.transform().SetPosition({3, 0, 2});
  engine.RunFrames(1);
  manager->PlayAngryParticle(&place.transform(), 6);
  auto copies = ObjectPool::instance().CopiesOf(angry);
  ASSERT_EQ(copies.size(), 1u);
  engine::GameObject& copy = *copies[0];
  EXPECT_EQ(copy.transform().position(), engine::Vector3(3, 0, 2));
  auto* effect = copy.GetComponent<engine::ParticleSystem>();
  EXPECT_EQ(effect->emission.GetBurst(0).count, 6);
  EXPECT_TRUE(effect->isPlaying());
  // Game time stops while the engine keeps running, so the return can only be timed by unscaled
  // time: still out at 2.9 s, back by 3.1 s.
  engine::Time::SetTimeScale(0);
  engine.RunSeconds(2.9);
  EXPECT_TRUE(copy.activeSelf());
  engine.RunSeconds(0.2);
  EXPECT_FALSE(copy.activeSelf());
  // The time scale is static, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
  manager->PlayAngryParticle(&place.transform(), 2);
  EXPECT_EQ(ObjectPool::instance().CopiesOf(angry).size(), 1u);  // the same copy again
}

TEST_F(TransactionEffectManagerTest, TheWorldManagersAngerRequestsReachTheEffect) {
  // Both managers are in the scene before the first frame, so each is present when the other
  // starts.
  engine.scene().CreateGameObject("World").AddComponent<WorldManager>();
  auto& angry = engine.scene().CreateGameObject("AngerTemplate");
  angry.SetActive(false);
  Effect(angry);
  manager->angryPrefab.Reset(&angry);
  engine.RunFrames(1);
  auto& place = engine.scene().CreateGameObject("Place");
  // Asked of the world manager, not of the effect manager, so a pooled copy appears only if the
  // request is passed on.
  WorldManager::Instance->PlayParticleAngry(&place.transform(), 3);
  EXPECT_EQ(ObjectPool::instance().CopiesOf(angry).size(), 1u);
}

}  // namespace
