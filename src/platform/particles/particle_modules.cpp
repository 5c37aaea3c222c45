/*
 * Lists the fields of the effect modules under their authored names and gives indexed access to
 * the burst list. Each Describe chains one Field call per setting, and the three enum settings
 * also pass a check built from the first and last value of their enum. GetBurst hands out a copy,
 * so changing an existing burst takes a read, an edit and a SetBurst to put it back.
 */
#include "platform/particles/particle_modules.h"

#include "platform/scene/field_checks.h"

namespace engine {

void ParticleMainModule::Describe(RecordFields<ParticleMainModule>& fields) {
  fields.Field("duration", &ParticleMainModule::duration)
      .Field("loop", &ParticleMainModule::loop)
      .Field("playOnAwake", &ParticleMainModule::playOnAwake)
      .Field("startDelay", &ParticleMainModule::startDelay)
      .Field("startLifetime", &ParticleMainModule::startLifetime)
      .Field("startSpeed", &ParticleMainModule::startSpeed)
      .Field("startSize", &ParticleMainModule::startSize)
      .Field("startRotation", &ParticleMainModule::startRotation)
      .Field("startColor", &ParticleMainModule::startColor)
      .Field("gravityModifier", &ParticleMainModule::gravityModifier)
      .Field("simulationSpace", &ParticleMainModule::simulationSpace,
             fieldchecks::EnumBetween(ParticleSimulationSpace::Local, ParticleSimulationSpace::World))
      .Field("maxParticles", &ParticleMainModule::maxParticles)
      .Field("stopAction", &ParticleMainModule::stopAction,
             fieldchecks::EnumBetween(ParticleStopAction::None, ParticleStopAction::Destroy))
      .Field("useUnscaledTime", &ParticleMainModule::useUnscaledTime);
}

void ParticleBurst::Describe(RecordFields<ParticleBurst>& fields) {
  fields.Field("time", &ParticleBurst::time)
      .Field("count", &ParticleBurst::count)
      .Field("cycleCount", &ParticleBurst::cycleCount)
      .Field("repeatInterval", &ParticleBurst::repeatInterval);
}

void ParticleEmissionModule::Describe(RecordFields<ParticleEmissionModule>& fields) {
  fields.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime)
      .Field("bursts", &ParticleEmissionModule::bursts);
}

// An index outside the list gives a default burst, which is not an empty one: it holds 10
// particles at time 0.
ParticleBurst ParticleEmissionModule::GetBurst(int index) const {
  if (index < 0 || index >= burstCount()) return ParticleBurst();
  return bursts[index];
}

void ParticleEmissionModule::SetBurst(int index, const ParticleBurst& burst) {
  if (index < 0) return;
  // Index 3 on a list of one burst grows it to four. Entries 1 and 2 keep the defaults, so they
  // too emit 10 particles at time 0 until they are set.
  if (index >= burstCount()) bursts.resize(index + 1);
  bursts[index] = burst;
}

// The shape check names Sphere and Circle as its ends, so a shape added after Circle needs the
// upper end moved here.
void ParticleShapeModule::Describe(RecordFields<ParticleShapeModule>& fields) {
  fields.Field("enabled", &ParticleShapeModule::enabled)
      .Field("shapeType", &ParticleShapeModule::shapeType,
             fieldchecks::EnumBetween(ParticleShapeType::Sphere, ParticleShapeType::Circle))
      .Field("radius", &ParticleShapeModule::radius)
      .Field("angle", &ParticleShapeModule::angle)
      .Field("boxSize", &ParticleShapeModule::boxSize)
      .Field("rotation", &ParticleShapeModule::rotation)
      .Field("emitFromShell", &ParticleShapeModule::emitFromShell);
}

void ParticleRendererModule::Describe(RecordFields<ParticleRendererModule>& fields) {
  fields.Field("sprite", &ParticleRendererModule::sprite)
      .Field("endSizeMultiplier", &ParticleRendererModule::endSizeMultiplier)
      .Field("fadeOut", &ParticleRendererModule::fadeOut)
      .Field("endColor", &ParticleRendererModule::endColor);
}

}  // namespace engine
