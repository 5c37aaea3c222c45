#pragma once
// What a burst cuts up: the visible parts of a body (its active mesh renderers; when it has none, its
// colliders; when it has neither, a unit box at its origin), and a grid of cells over their bounds.
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace engine {

class GameObject;

namespace fracture {

struct Part {
  Bounds bounds;
  Color color;
};

std::vector<Part> VisibleParts(const GameObject& body);
Bounds BoundsOf(const std::vector<Part>& parts);
// The colour of the part containing `point` (the first in order), else of the nearest part.
Color ColorAt(const std::vector<Part>& parts, const Vector3& point);
// About `count` equal cells over `bounds`, more along its longer sides; flat sides get a minimum
// thickness so that no cell is empty.
std::vector<Bounds> Cells(const Bounds& bounds, int count);

}  // namespace fracture
}  // namespace engine
