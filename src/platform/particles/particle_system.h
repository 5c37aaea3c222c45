#pragma once
// A particle effect simulated on the CPU every frame, headless or not: bursts and a steady rate,
// start values, gravity, a spawn shape, and direct access to the live particles.
//
// Play() starts (or restarts emission of) the effect; emission begins at the next simulation step.
// A non-looping effect stops emitting after `main.duration` and stops playing once its last particle
// has died. Stop() ends emission at once (isPlaying() turns false) and lets live particles finish,
// unless asked to clear them. Deactivating the object stops and clears the effect.
#include <random>
#include <vector>

#include "platform/particles/particle.h"
#include "platform/particles/particle_modules.h"
#include "platform/scene/component.h"

namespace engine {

class ParticleSimulation;

class ParticleSystem : public Component {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleRendererModule look;
  // 0: a seed from the object's path, so that a scene replays the same way.
  uint32_t randomSeed = 0;

  ParticleSystem() = default;
  ~ParticleSystem() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // With children: the effects on descendant objects too.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, whether or not the effect plays.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const;
  // Not playing and no particle alive.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds since Play (wraps with each loop).
  float time() const { return time_; }

  // Copies up to `size` live particles into `buffer`; returns how many.
  int GetParticles(Particle* buffer, int size) const;
  int GetParticles(std::vector<Particle>& buffer) const {
    return GetParticles(buffer.data(), static_cast<int>(buffer.size()));
  }
  // Replaces the live particles with the first `size` entries (at most maxParticles).
  void SetParticles(const Particle* particles, int size);
  void SetParticles(const std::vector<Particle>& particles) {
    SetParticles(particles.data(), static_cast<int>(particles.size()));
  }
  const std::vector<Particle>& particles() const { return particles_; }

  // One simulation step (the particle simulation calls this every frame).
  void Simulate(float deltaTime);
  float simulationDeltaTime() const;
  // World position of a particle's position, whatever the simulation space.
  Vector3 WorldPositionOf(const Particle& particle) const;

 private:
  template <class Action>
  void ForSelfAndChildren(bool withChildren, Action action);
  void EmitDue(float previousTime, float currentTime);
  void EmitBursts(float from, float to);
  void Spawn();
  void SpawnShape(Vector3& position, Vector3& direction);
  float Pick(const MinMaxFloat& value);
  void Finish();

  std::vector<Particle> particles_;
  std::mt19937 random_;
  bool playing_ = false;
  bool emitting_ = false;
  bool startedEmitting_ = false;  // emission started after the start delay
  float time_ = 0;
  float delayLeft_ = 0;
  float rateAccumulator_ = 0;
  uint32_t playCount_ = 0;
  ParticleSimulation* simulation_ = nullptr;
};

}  // namespace engine
