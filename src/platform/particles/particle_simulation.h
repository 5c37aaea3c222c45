#pragma once
// Steps every particle effect of the engine once per frame after LateUpdate, so that effects move
// the same way with or without a window.
#include <vector>

#include "platform/loop/engine_system.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation : public EngineSystem {
 public:
  void OnLateUpdate() override;
  int order() const override { return 50; }

  void Add(ParticleSystem& system) { systems_.push_back(&system); }
  void Remove(ParticleSystem& system);
  const std::vector<ParticleSystem*>& systems() const { return systems_; }

 private:
  std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
