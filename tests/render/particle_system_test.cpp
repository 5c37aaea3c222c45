/*
 * Runs particle effects inside a real Engine and checks what they emit, how long they count as
 * playing and where their particles sit. Apart from the scene file and replay tests, each case
 * starts from the fixture's helper, adjusts main, emission or shape settings before Play, and then
 * advances the engine. Particles are born while frames run and not inside Play, so a frame has to
 * pass before a burst can be counted. Results are read back from the effect itself, and the
 * fixture gives each test its own engine and scene.
 */
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/scene_loader.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // The defaults keep the arithmetic simple: one second of emission, no start speed, and a single
  // burst at time 0. A burst of 0 leaves emission to the rate alone. The scene holds the
  // component, so the returned reference must not outlive the fixture's engine.
  ParticleSystem& Effect(int burst, float lifetime = 2) {
    GameObject& object = engine.scene().CreateGameObject("Burst");
    ParticleSystem& effect = object.AddComponent<ParticleSystem>();
    effect.main.duration = 1;
    effect.main.startLifetime = lifetime;
    effect.main.startSpeed = 0;
    effect.emission.SetBurst(0, ParticleBurst{0, burst, 1, 0.1f});
    return effect;
  }
  Engine engine;
};

TEST_F(ParticleSystemTest, BurstAppearsAtTheFirstStepAfterPlay) {
  ParticleSystem& effect = Effect(12);
  effect.Play();
  EXPECT_TRUE(effect.isPlaying());
  // Play only starts the effect; the burst at time 0 still waits for the first step.
  EXPECT_EQ(effect.particleCount(), 0);
  engine.RunFrames(1);
  EXPECT_EQ(effect.particleCount(), 12);
  // Ten more frames stay well inside the two-second lifetime, so no death can hide a second
  // firing.
  engine.RunFrames(10);
  EXPECT_EQ(effect.particleCount(), 12) << "a burst of one cycle fires once";
}

TEST_F(ParticleSystemTest, ChangedFirstBurstCountIsWhatTheNextPlayEmits) {
  ParticleSystem& effect = Effect(30);
  // The burst is edited in a local copy, so it has to be written back with SetBurst. Index 0 is
  // overwritten and nothing is appended: the effect emits 5, not 30 or 35.
  ParticleBurst burst = effect.emission.GetBurst(0);
  burst.count = 5;
  effect.emission.SetBurst(0, burst);
  effect.Play();
  engine.RunFrames(1);
  EXPECT_EQ(effect.particleCount(), 5);
}

TEST_F(ParticleSystemTest, NonLoopingEffectPlaysUntilItsLastParticleDies) {
  ParticleSystem& effect = Effect(3, 2.0f);
  effect.Play();
  // At 1.5 s the one-second duration is over, but particles born at the first step live for 2 s.
  // Emission has ended while playing has not; the next 0.6 s reaches 2.1 s, when the last one is
  // gone.
  engine.RunSeconds(1.5);
  EXPECT_TRUE(effect.isPlaying()) << "past its duration but particles still live";
  EXPECT_FALSE(effect.isEmitting());
  engine.RunSeconds(0.6);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.isStopped());
}

TEST_F(ParticleSystemTest, StopEndsPlayingAtOnceAndLetsParticlesFinishUnlessCleared) {
  ParticleSystem& effect = Effect(4);
  effect.Play();
  engine.RunFrames(1);
  // An explicit Stop turns isPlaying off although four particles are alive, unlike an effect that
  // runs out by itself.
  effect.Stop();
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_EQ(effect.particleCount(), 4);
  // Clearing works on an effect that is already stopped, and takes effect without another frame.
  effect.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(effect.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayWhilePlayingDoesNotRestart) {
  ParticleSystem& effect = Effect(4);
  effect.main.loop = true;
  effect.Play();
  engine.RunSeconds(0.5);
  effect.Play();
  // A restart would have put the time back near 0. The limit of 0.4 leaves room for step rounding
  // below the 0.5 s that were run.
  EXPECT_GT(effect.time(), 0.4f);
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDown) {
  ParticleSystem& effect = Effect(1);
  effect.main.gravityModifier = 2;
  effect.Play();
  engine.RunFrames(1);
  // Both particles are copied by value, because later steps change the live ones.
  Particle before = effect.particles()[0];
  engine.RunSeconds(0.5);
  Particle after = effect.particles()[0];
  // The expected change in speed is -9.81 * 2 * 0.5 = -9.81 over half a second; the tolerance
  // covers the extra or missing part of a step.
  EXPECT_NEAR(after.velocity.y - before.velocity.y, -9.81f * 2 * 0.5f, 0.05f);
  EXPECT_LT(after.position.y, before.position.y);
}

TEST_F(ParticleSystemTest, GetParticlesReadsAtMostTheBufferAndSetParticlesReplacesThem) {
  ParticleSystem& effect = Effect(8);
  effect.main.simulationSpace = ParticleSimulationSpace::World;
  effect.Play();
  engine.RunFrames(1);
  // The buffer is smaller than the eight live particles, and its size limits how many are read.
  std::vector<Particle> buffer(5);
  ASSERT_EQ(effect.GetParticles(buffer), 5);
  buffer[0].position = {0, 100000, 0};
  // Writing the buffer back drops the three particles that were not read. The one with no lifetime
  // left still counts until the next step removes it, hence 5 and then 4.
  buffer[1].remainingLifetime = 0;
  effect.SetParticles(buffer);
  EXPECT_EQ(effect.particleCount(), 5);
  EXPECT_FLOAT_EQ(effect.particles()[0].position.y, 100000);
  engine.RunFrames(1);
  EXPECT_EQ(effect.particleCount(), 4) << "a particle written with no lifetime left dies";
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesMoveWithTheEffectAndWorldSpaceOnesStay) {
  struct Case {
    ParticleSimulationSpace space;
    // How far the particle's world x should move when the effect itself moves 5 units along x.
    float expectedShift;
  };
  for (Case c : {Case{ParticleSimulationSpace::Local, 5}, Case{ParticleSimulationSpace::World, 0}}) {
    ParticleSystem& effect = Effect(1);
    effect.main.simulationSpace = c.space;
    effect.shape.enabled = false;
    effect.Play();
    engine.RunFrames(1);
    float before = effect.WorldPositionOf(effect.particles()[0]).x;
    // No frame runs between the two readings, so the shift comes from the coordinate space alone
    // and not from simulation.
    effect.transform().SetPosition({5, 0, 0});
    EXPECT_NEAR(effect.WorldPositionOf(effect.particles()[0]).x - before, c.expectedShift, 1e-4);
  }
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectStopsAndClears) {
  ParticleSystem& effect = Effect(6);
  effect.Play();
  engine.RunFrames(1);
  // Both effects of deactivation are visible at once, with no frame in between.
  effect.gameObject().SetActive(false);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_EQ(effect.particleCount(), 0);
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyWhileLooping) {
  // The ten-second lifetime outlasts the run, so nothing dies and the count equals what was
  // emitted: 20 per second * 2 s = 40, give or take one for step rounding. Looping is needed
  // because the duration is only one second.
  ParticleSystem& effect = Effect(0, 10);
  effect.main.loop = true;
  effect.emission.rateOverTime = 20;
  effect.Play();
  engine.RunSeconds(2);
  EXPECT_NEAR(effect.particleCount(), 40, 1);
}

TEST_F(ParticleSystemTest, PlayWithChildrenStartsChildEffects) {
  ParticleSystem& parent = Effect(1);
  // The child effect is linked only by its transform's parent; nothing registers it with the
  // parent effect.
  GameObject& child = engine.scene().CreateGameObject("Sparks", &parent.transform());
  ParticleSystem& sparks = child.AddComponent<ParticleSystem>();
  parent.Play();
  EXPECT_TRUE(sparks.isPlaying());
  parent.Stop();
  EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(ParticleSystemTest, StopActionDisableDeactivatesWhenFinished) {
  ParticleSystem& effect = Effect(1, 0.2f);
  effect.main.stopAction = ParticleStopAction::Disable;
  effect.Play();
  // 1.5 s lies beyond both the one-second duration and the 0.2 s lifetime, so the effect has
  // finished whichever of them ends last.
  engine.RunSeconds(1.5);
  EXPECT_FALSE(effect.gameObject().activeSelf());
}

TEST_F(ParticleSystemTest, SpawnShapesStayWithinTheirRadius) {
  for (ParticleShapeType type : {ParticleShapeType::Sphere, ParticleShapeType::Hemisphere,
                                 ParticleShapeType::Cone, ParticleShapeType::Circle}) {
    ParticleSystem& effect = Effect(50);
    effect.shape.shapeType = type;
    effect.shape.radius = 2;
    effect.Play();
    // With no start speed, one frame after birth the particles are still about where the shape
    // placed them. The limit of 2.0001 allows for float rounding.
    engine.RunFrames(1);
    for (const Particle& p : effect.particles()) EXPECT_LE(glm::length(p.position), 2.0001f) << int(type);
    // Only the hemisphere has a flat side to respect: it opens towards positive z.
    if (type != ParticleShapeType::Hemisphere) continue;
    for (const Particle& p : effect.particles()) EXPECT_GE(p.position.z, -1e-5f);
  }
}

TEST_F(ParticleSystemTest, AuthoredInASceneFile) {
  // A two-number startLifetime is read as a minimum and maximum, and the shape type is stored as a
  // number.
  Json scene = Json::parse(R"({"roots": [{"name": "Smoke", "components": [{"type": "ParticleSystem",
      "main": {"duration": 2, "startLifetime": [1, 3], "gravityModifier": 0.5, "playOnAwake": true},
      "emission": {"bursts": [{"time": 0, "count": 7}]},
      "shape": {"shapeType": 2, "angle": 30}}]}]})");
  SceneLoader::LoadSceneJson(engine, scene, "smoke.json");
  auto* effect = engine.scene().FindObjectOfType<ParticleSystem>();
  ASSERT_NE(effect, nullptr);
  // Play is never called here; playOnAwake alone has the effect running as soon as the scene is
  // loaded.
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_FLOAT_EQ(effect->main.startLifetime.min, 1);
  EXPECT_FLOAT_EQ(effect->main.startLifetime.max, 3);
  engine.RunFrames(1);
  EXPECT_EQ(effect->particleCount(), 7);
  for (const Particle& p : effect->particles()) {
    EXPECT_GE(p.startLifetime, 1);
    EXPECT_LE(p.startLifetime, 3);
  }
}

TEST_F(ParticleSystemTest, SameSceneReplaysTheSameParticles) {
  // Each call builds and destroys its own engine, so nothing carries over between the two runs.
  // The lambda's return type is a plain value, so the position outlives the engine it came from.
  // The comparison is exact: any randomness in spawning has to repeat.
  auto firstPositions = [&] {
    Engine local;
    GameObject& object = local.scene().CreateGameObject("Burst");
    ParticleSystem& effect = object.AddComponent<ParticleSystem>();
    effect.emission.SetBurst(0, ParticleBurst{0, 3, 1, 0.1f});
    effect.Play();
    local.RunFrames(2);
    return effect.particles()[2].position;
  };
  EXPECT_EQ(firstPositions(), firstPositions());
}

}  // namespace
}  // namespace engine
