#pragma once
// Moving bodies caught inside each other, from the scene as it stands: every navigation agent and
// every crowd obstacle (the player, the villagers; each an upright cylinder of its radius and height
// on its object's position; a character mover that is no obstacle counts by its own capsule) must not
// sink more than `kTolerance` into one another, and no agent may stand in a solid prop (a static
// collider of the scene, not its own, or a box the navigation bake carves out: a tree's trunk).
#include <string>
#include <vector>

namespace engine {
class Scene;
class PhysicsWorld;
}  // namespace engine

namespace app {

struct BodyOverlap {
  std::string kind;  // "bodies overlap" or "inside a prop"
  std::string what;  // the objects' paths, then how deep
};

class BodyOverlaps {
 public:
  // Metres one body may sink into another, or an agent into a prop, before it counts.
  static constexpr float kTolerance = 0.1f;

  static std::vector<BodyOverlap> Find(const engine::Scene& scene, engine::PhysicsWorld& physics);
};

}  // namespace app
