#pragma once
// What the animal raiders share: the nearest tagged object, the search that repeats until one turns up,
// and the turn toward the "forward point" of a target.
#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"

namespace animals {

// Active objects that carry `tag`, nearest to `from` first (straight-line distance). The sort is
// stable: objects at equal distance keep the order in which the scene returned them.
std::vector<engine::GameObject*> NearestFirstWithTag(std::string_view tag, const engine::Vector3& from);

// Looks for the nearest active object with `tag`, then waits `pause` seconds; repeats while nothing is
// found (or the object found has been destroyed in the meantime). `found` holds the result.
engine::Routine SearchNearest(const engine::Transform& self, std::string tag, double pause,
                              engine::Ref<engine::GameObject>& found);

// Turns `self` to look at the world point whose coordinates are the unit forward vector of `target`:
// the vector is used as a position, so the facing depends on the target's rotation only.
void LookAtForwardPoint(engine::Transform& self, const engine::Transform& target);

// Straight-line distance between two objects' world positions.
float DistanceBetween(const engine::Transform& a, const engine::Transform& b);

}  // namespace animals
