#include "platform/particles/particle_simulation.h"

#include <algorithm>

#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"

namespace engine {

void ParticleSimulation::Remove(ParticleSystem& system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void ParticleSimulation::OnLateUpdate() {
  // Index loop: a finishing effect may disable or destroy objects, or new effects may register.
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* system = systems_[i];
    if (system->destroyRequested() || !system->gameObject().activeInHierarchy()) continue;
    system->Simulate(system->simulationDeltaTime());
  }
}

}  // namespace engine
