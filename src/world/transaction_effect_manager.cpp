/*
 * Plays two bursts whose particles scatter first and are then pulled towards a target point. Coins
 * reuse one effect of the scene, while anger takes a copy from the object pool per call and also
 * starts from the event that Start subscribes to. Both paths run through Prepare, which sets count
 * and gravity and plays, and then start a Flight routine. Flight waits, switches gravity off and
 * calls Steer once a frame with the point from TargetFor until the effect stops playing.
 */
#include "world/transaction_effect_manager.h"

#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "resources/object_pool.h"
#include "world/world_manager.h"

namespace {
// Added to a particle that has arrived, which hides it without ending its life. Steer keeps
// pulling it back, but at the default speed of 5 the way down takes 100000 / 5 = 20000 seconds.
const engine::Vector3 kOutOfSight{0, 100000, 0};
constexpr float kArrived = 0.01f;
}  // namespace

void TransactionEffectManager::Start() {
  // A held subscription ends the call here, so a second Start does not make each event play twice.
  if (!WorldManager::Instance || angerShown_) return;
  angerShown_ = WorldManager::Instance->OnDisplayedAngry.Subscribe(
      [self = engine::Ref<TransactionEffectManager>(this)](engine::Transform* place, int amount) {
        if (self) self->PlayAngryParticle(place, amount);
      });
}

void TransactionEffectManager::Prepare(engine::ParticleSystem& effect, int amount, float gravityModifier) {
  // The burst is edited as a local copy, so it has to be written back before Play for the new
  // count to take effect.
  engine::ParticleBurst burst = effect.emission.GetBurst(0);
  burst.count = amount;
  effect.emission.SetBurst(0, burst);
  effect.main.gravityModifier = gravityModifier;
  effect.Play();
}

void TransactionEffectManager::PlayCoinParticles(int amount) {
  // A request during a running burst is dropped, not queued; restarting would turn gravity back on
  // for coins already in flight.
  if (!coinParticle || coinParticle->isPlaying()) return;
  Prepare(*coinParticle, amount, gravity);
  StartRoutine(Flight(coinParticle, false));
}

void TransactionEffectManager::PlayAngryParticle(engine::Transform* place, int amount) {
  if (!angryPrefab || !place) return;
  engine::GameObject& copy =
      ObjectPool::instance().GetGameObject(*angryPrefab, place->position(), place->rotation());
  auto* effect = copy.GetComponent<engine::ParticleSystem>();
  if (!effect) return;
  Prepare(*effect, amount, gravity);
  engine::Ref<engine::GameObject> pooled(&copy);
  // The copy is handed back by deactivating it, not destroying it, and the Ref is tested in case
  // the object is gone by then.
  engine::Engine::Current().invokes().Add(this, "ReleaseAngryParticle", 3, 0, true, [pooled] {
    if (pooled) pooled->SetActive(false);
  });
  StartRoutine(Flight(effect, true));
}

engine::Vector3 TransactionEffectManager::TargetFor(const engine::ParticleSystem& effect) const {
  // Without a camera the particles gather at the effect itself; with a camera but no icon the
  // direction stays zero and they fly to the eye.
  if (!mainCamera) return effect.transform().position();
  engine::Vector3 eye = mainCamera->transform().position();
  engine::Vector3 direction{0};
  if (coinIcon) {
    engine::Canvas* canvas = coinIcon->gameObject().GetComponentInParent<engine::Canvas>(true);
    bool onScreen = canvas && canvas->rootCanvas()->renderMode != engine::RenderMode::WorldSpace;
    engine::Vector3 icon = coinIcon->transform().position();
    if (onScreen) {
      // A screen canvas places its elements in pixels: look along the ray through that pixel.
      direction = mainCamera->ScreenPointToRay(icon).direction;
    } else if (engine::math::Distance(eye, icon) > 1e-5f) {
      // The distance test before this keeps a vector of almost no length out of the normalization.
      direction = engine::math::Normalized(icon - eye);
    }
  }
  float depth = engine::math::Distance(eye, effect.transform().position());
  return eye + direction * depth;
}

void TransactionEffectManager::Steer(engine::ParticleSystem& effect, std::vector<engine::Particle>& buffer,
                                     const engine::Vector3& worldTarget) {
  bool local = effect.main.simulationSpace == engine::ParticleSimulationSpace::Local;
  // Positions are handled in the effect's own simulation space, so the target must be converted to
  // the same space before distances mean anything.
  engine::Vector3 target = local ? effect.transform().InverseTransformPoint(worldTarget) : worldTarget;
  int count = effect.GetParticles(buffer);
  // At speed 5 and a frame of 0.02 seconds a particle moves 0.1 units.
  float step = moveSpeed * engine::Time::deltaTime();
  for (int i = 0; i < count; ++i) {
    engine::Particle& particle = buffer[static_cast<size_t>(i)];
    if (particle.remainingLifetime <= 0) continue;
    // A steered particle goes where it is steered: what it gained from its start speed and gravity stops.
    particle.velocity = engine::Vector3(0);
    particle.position = engine::math::MoveTowards(particle.position, target, step);
    if (engine::math::Distance(particle.position, target) < kArrived) particle.position += kOutOfSight;
  }
  effect.SetParticles(buffer.data(), count);
}

engine::Routine TransactionEffectManager::Flight(engine::Ref<engine::ParticleSystem> effect,
                                                 bool followCamera) {
  co_await engine::WaitForSeconds(1);
  if (!effect) co_return;
  // Ends the scatter; the next Prepare on this effect sets gravity again.
  effect->main.gravityModifier = 0;
  // Sized by coinAmount, not by the amount of the burst; a negative setting gives an empty buffer
  // instead of a huge size.
  std::vector<engine::Particle> buffer(static_cast<size_t>(std::max(coinAmount, 0)));
  engine::Vector3 target = TargetFor(*effect);
  while (effect && effect->isPlaying()) {
    // Anger follows a moving camera, while the coin flight keeps the target taken when its wait
    // ended.
    if (followCamera) target = TargetFor(*effect);
    Steer(*effect, buffer, target);
    co_await engine::NextFrame();
  }
}

VILLAGE_COMPONENT(TransactionEffectManager, fields) {
  fields.Field("coinAmount", &TransactionEffectManager::coinAmount)
      .Field("moveSpeed", &TransactionEffectManager::moveSpeed)
      .Field("gravity", &TransactionEffectManager::gravity)
      .Field("coinParticle", &TransactionEffectManager::coinParticle)
      .Field("coinIcon", &TransactionEffectManager::coinIcon)
      .Field("mainCamera", &TransactionEffectManager::mainCamera)
      .Field("angryPrefab", &TransactionEffectManager::angryPrefab);
}
