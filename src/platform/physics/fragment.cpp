/*
 * Exposes a fragment's fields to the component registry, pulls the fragment out of the fracture
 * world when it is disabled, and derives its shrink factor from its age.
 */
#include "platform/physics/fragment.h"

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/physics/fracture_world.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(Fragment, fields) {
  fields.Field("size", &Fragment::size)
      .Field("color", &Fragment::color)
      .Field("lifetime", &Fragment::lifetime)
      .Field("fadeTime", &Fragment::fadeTime);
}

void Fragment::OnDisable() {
  if (Engine* engine = Engine::CurrentOrNull())
    if (FractureWorld* world = engine->FindSystem<FractureWorld>()) world->Release(*this);
}

float Fragment::FadeScale() const {
  float left = lifetime - age;
  // Avoids dividing by zero. Otherwise, lifetime 3.5, fadeTime 1 and age 3 leave 0.5, so scale
  // 0.5.
  if (fadeTime <= 0) return left > 0 ? 1.0f : 0.0f;
  return std::clamp(left / fadeTime, 0.0f, 1.0f);
}

}  // namespace engine
