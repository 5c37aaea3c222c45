#pragma once
// Reads the planner's Situation from a running village scene: inventory, level and experience, every
// unpaid board that is shown, the houses of open areas, open task circles with what they yield,
// pick-ups waiting on the ground and obstacles that can be smashed. Read only; one pass over the scene.
#include "platform/scene/scene.h"
#include "play/situation.h"

namespace engine {
class Collider;
}

namespace play {

class SituationReader {
 public:
  static Situation Read(const engine::Scene& scene);

  // The zone of the first active collider tagged `tag` at or under `object` (its world box), else the
  // object's own position with `fallbackReach`.
  static Zone ZoneOf(const engine::GameObject& object, const char* tag, float fallbackReach);
  static Zone ZoneOfCollider(const engine::Collider& collider);
};

}  // namespace play
