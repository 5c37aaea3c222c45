/*
 * Runs one effect from Play to its stop action. Awake registers it with the shared simulation,
 * which calls Simulate every frame while the object is active. Play only resets the clocks and
 * seeds the generator; Simulate then ages and moves the particles, drops the dead and hands the
 * elapsed time to EmitDue. EmitDue cuts that time at loop ends, EmitBursts turns each piece into
 * bursts and steady emission, and Spawn creates the particles. Finish runs once emission has ended
 * and the last particle is gone.
 */
#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/particles/particle_simulation.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace engine {

VILLAGE_COMPONENT(ParticleSystem, fields) {
  fields.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("look", &ParticleSystem::look)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

namespace {
const Vector3 kGravity{0, -9.81f, 0};
}

ParticleSystem::~ParticleSystem() {
  // The simulation keeps a plain pointer to this effect, which would dangle without this call. It
  // is null if Awake never ran.
  if (simulation_) simulation_->Remove(*this);
}

void ParticleSystem::Awake() {
  // A second registration would step the effect twice per frame.
  if (simulation_) return;
  simulation_ = &Engine::Current().System<ParticleSimulation>();
  simulation_->Add(*this);
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // Play skips effects that are already playing, so this must be cleared for OnEnable to start the
  // effect again.
  playing_ = false;
  emitting_ = false;
  particles_.clear();
}

template <class Action>
void ParticleSystem::ForSelfAndChildren(bool withChildren, Action action) {
  if (!withChildren) {
    action(*this);
    return;
  }
  for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& system) {
    // This also holds for an effect that has stopped emitting but still has live particles: it
    // keeps its clock and does not restart.
    if (system.playing_) return;
    uint32_t seed = system.randomSeed
                        ? system.randomSeed
                        : static_cast<uint32_t>(std::hash<std::string>()(system.gameObject().path()));
    // Each Play gets its own repeatable sequence: seed 5 gives 5, then 7924, then 15843.
    system.random_.seed(seed + 7919u * system.playCount_++);
    system.playing_ = true;
    system.emitting_ = true;
    system.startedEmitting_ = false;
    system.time_ = 0;
    system.delayLeft_ = std::max(0.0f, system.main.startDelay);
    system.rateAccumulator_ = 0;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& system) {
    // With playing_ off, Simulate never reaches Finish, so a stopped effect does not run its stop
    // action.
    system.playing_ = false;
    system.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) system.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

// Goes through Spawn, so maxParticles still limits it. Particles emitted while the effect is not
// playing move and die as usual.
void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

bool ParticleSystem::isEmitting() const {
  return playing_ && emitting_;
}

int ParticleSystem::GetParticles(Particle* buffer, int size) const {
  int count = std::min(size, particleCount());
  if (count <= 0 || !buffer) return 0;
  std::copy(particles_.begin(), particles_.begin() + count, buffer);
  return count;
}

void ParticleSystem::SetParticles(const Particle* particles, int size) {
  int count = std::clamp(size, 0, std::max(0, main.maxParticles));
  // A null source or a size of 0 or less leaves no live particles.
  particles_.assign(particles, particles + (particles ? count : 0));
}

float ParticleSystem::simulationDeltaTime() const {
  return main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
}

Vector3 ParticleSystem::WorldPositionOf(const Particle& particle) const {
  if (main.simulationSpace == ParticleSimulationSpace::World) return particle.position;
  return transform().TransformPoint(particle.position);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (!playing_ && particles_.empty()) return;
  Vector3 gravity = kGravity * main.gravityModifier;
  // Local particles are stored in the effect's own axes, so gravity is turned into them to keep
  // pulling down in the world when the object is rotated.
  if (main.simulationSpace == ParticleSimulationSpace::Local)
    gravity = transform().InverseTransformDirection(gravity);
  for (Particle& particle : particles_) {
    particle.remainingLifetime -= deltaTime;
    particle.velocity += gravity * deltaTime;
    particle.position += particle.velocity * deltaTime;
  }
  // Dead particles go before emission so that their places under maxParticles are free for this
  // step's new ones, which first age in the next step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
  if (playing_ && emitting_) {
    float emitTime = deltaTime;
    // The delay uses up only its own part of the step. With 0.01 s left and a step of 0.02 s, the
    // other 0.01 s goes to emission.
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, emitTime);
      delayLeft_ -= used;
      emitTime -= used;
    }
    if (delayLeft_ <= 0) {
      float previous = time_;
      time_ += emitTime;
      EmitDue(previous, time_);
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) Finish();
}

void ParticleSystem::EmitDue(float previousTime, float currentTime) {
  // The floor also keeps the loop below finite, since subtracting a duration of 0 would never
  // bring `to` under it.
  float duration = std::max(1e-4f, main.duration);
  float from = previousTime;
  float to = currentTime;
  // A long step may cross several loops. With duration 1, from 0.9 and to 2.3, the windows are 0.9
  // to 1, 0 to 1 and, after the loop, 0 to 0.3.
  while (main.loop && to >= duration) {
    EmitBursts(from, duration);
    from = 0;
    to -= duration;
    // Lets a burst at time 0 fire again in the new loop.
    startedEmitting_ = false;
  }
  if (!main.loop && to >= duration) {
    EmitBursts(from, duration);
    emitting_ = false;
    time_ = duration;
    return;
  }
  EmitBursts(from, to);
  time_ = to;
}

// A window excludes its start and includes its end, so a burst at 0.5 fires in 0.4 to 0.5 and not
// again in 0.5 to 0.6. Only the first window after Play or a loop restart includes its start.
void ParticleSystem::EmitBursts(float from, float to) {
  if (!emission.enabled) return;
  bool includeStart = !startedEmitting_;
  startedEmitting_ = true;
  for (const ParticleBurst& burst : emission.bursts) {
    int cycles = burst.cycleCount > 0 ? burst.cycleCount : 1 << 20;
    float interval = std::max(1e-3f, burst.repeatInterval);
    for (int cycle = 0; cycle < cycles; ++cycle) {
      float at = burst.time + cycle * interval;
      // Cycle times only rise, so the first one past the window ends the search. A burst at or
      // after the duration never fires.
      if (at > to || at >= std::max(1e-4f, main.duration)) break;
      if (at > from || (includeStart && at >= from)) Emit(burst.count);
    }
  }
  // Fractions carry over between steps: at 10 per second and 0.016 s steps, the seventh step
  // reaches 1.12, spawns one and keeps 0.12.
  rateAccumulator_ += emission.rateOverTime * std::max(0.0f, to - from);
  while (rateAccumulator_ >= 1) {
    rateAccumulator_ -= 1;
    Spawn();
  }
}

float ParticleSystem::Pick(const MinMaxFloat& value) {
  if (value.isConstant()) return value.min;
  // The distribution needs its lower bound first, so a reversed pair is put in order.
  std::uniform_real_distribution<float> pick(std::min(value.min, value.max), std::max(value.min, value.max));
  return pick(random_);
}

void ParticleSystem::SpawnShape(Vector3& position, Vector3& direction) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  position = Vector3(0);
  direction = math::Forward();
  if (!shape.enabled) return;
  auto randomDirection = [&] {
    Vector3 v(normal(random_), normal(random_), normal(random_));
    return math::SqrMagnitude(v) < 1e-12f ? math::Forward() : math::Normalized(v);
  };
  auto randomDisc = [&] {
    float angle = unit(random_) * 2 * math::kPi;
    // The square root spreads points evenly over the area. Without it they would crowd the centre;
    // a draw of 0.25 gives half the radius, which encloses a quarter of the disc.
    float distance = shape.emitFromShell ? 1.0f : std::sqrt(unit(random_));
    return Vector2(std::cos(angle), std::sin(angle)) * distance;
  };
  switch (shape.shapeType) {
    case ParticleShapeType::Sphere:
    case ParticleShapeType::Hemisphere: {
      direction = randomDirection();
      if (shape.shapeType == ParticleShapeType::Hemisphere) direction.z = std::abs(direction.z);
      // The cube root does the same for volume: a draw of 0.125 gives half the radius.
      float distance = shape.emitFromShell ? 1.0f : std::cbrt(unit(random_));
      position = direction * shape.radius * distance;
      break;
    }
    case ParticleShapeType::Cone: {
      // One disc point sets both start and tilt: the centre flies straight along the axis, the rim
      // leans by the full angle. The clamp to 89 keeps the tangent finite.
      Vector2 disc = randomDisc();
      float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * math::kDeg2Rad);
      position = Vector3(disc * shape.radius, 0);
      direction = math::Normalized(Vector3(disc * spread, 1));
      break;
    }
    case ParticleShapeType::Box: {
      position = (Vector3(unit(random_), unit(random_), unit(random_)) - 0.5f) * shape.boxSize;
      break;
    }
    case ParticleShapeType::Circle: {
      Vector2 disc = randomDisc();
      position = Vector3(disc * shape.radius, 0);
      // The exact centre has no outward direction to normalize.
      direction = glm::length(disc) > 1e-6f ? Vector3(glm::normalize(disc), 0) : math::Right();
      break;
    }
  }
  if (shape.rotation != Vector3(0)) {
    Quaternion turn = math::Euler(shape.rotation);
    position = turn * position;
    direction = turn * direction;
  }
}

// Random draws follow a fixed order, shape first, then speed, lifetime, size, rotation and seed;
// reordering them changes how a seeded effect replays.
void ParticleSystem::Spawn() {
  if (particleCount() >= main.maxParticles) return;
  Vector3 position, direction;
  SpawnShape(position, direction);
  Particle particle;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    position = transform().TransformPoint(position);
    direction = transform().TransformDirection(direction);
  }
  particle.position = position;
  particle.velocity = direction * Pick(main.startSpeed);
  particle.startLifetime = std::max(1e-3f, Pick(main.startLifetime));
  particle.remainingLifetime = particle.startLifetime;
  particle.startSize = Pick(main.startSize);
  particle.startColor = main.startColor;
  particle.rotation = Pick(main.startRotation);
  particle.randomSeed = static_cast<uint32_t>(random_());
  particles_.push_back(particle);
}

void ParticleSystem::Finish() {
  // Cleared before the stop action, so the action runs once per Play.
  playing_ = false;
  switch (main.stopAction) {
    case ParticleStopAction::None:
      break;
    case ParticleStopAction::Disable:
      gameObject().SetActive(false);
      break;
    case ParticleStopAction::Destroy:
      gameObject().scene().Destroy(gameObject());
      break;
  }
}

}  // namespace engine
