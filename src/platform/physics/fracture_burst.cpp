/*
 * Exposes the burst settings as scene fields with their allowed ranges, and hands each burst to
 * the current FractureWorld, which cuts the body and simulates the pieces.
 */
#include "platform/physics/fracture_burst.h"

#include "platform/physics/fracture_world.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

void FractureOptions::Describe(RecordFields<FractureOptions>& fields) {
  using namespace fieldchecks;
  // FractureWorld clamps the count to the same range, so options filled in by code are bounded
  // too.
  fields.Field("fragmentCount", &FractureOptions::fragmentCount, IntBetween(1, kMaxFragments))
      .Field("force", &FractureOptions::force, AtLeast(0))
      .Field("upwardForce", &FractureOptions::upwardForce)
      .Field("spin", &FractureOptions::spin, AtLeast(0))
      .Field("lifetime", &FractureOptions::lifetime, AtLeast(0))
      .Field("fadeTime", &FractureOptions::fadeTime, AtLeast(0))
      .Field("hideByDeactivating", &FractureOptions::hideByDeactivating);
}

VILLAGE_COMPONENT(FractureBurst, fields) {
  fields.Field("options", &FractureBurst::options).Field("target", &FractureBurst::target);
}

// The caller does not own the returned fragments: their objects are destroyed when the lifetime
// runs out, so the pointers should not be kept.
std::vector<Fragment*> FractureBurst::Burst(GameObject& body) {
  return FractureWorld::Current().Burst(body, options);
}

std::vector<Fragment*> FractureBurst::Burst() {
  GameObject* body = target.get();
  return Burst(body ? *body : gameObject());
}

}  // namespace engine
