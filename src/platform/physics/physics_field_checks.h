#pragma once
// Range checks of the physics components' own fields (the common ones are in field_checks.h).
#include <string>
#include <vector>

#include "platform/scene/field_checks.h"

namespace engine::physics::checks {

// Triangle lists: three vertex indices per triangle, none negative.
inline auto TriangleIndices() {
  return [](const std::vector<int>& indices) {
    if (indices.size() % 3 != 0)
      throw FieldError("must hold three indices per triangle (got " + std::to_string(indices.size()) + ")");
    for (size_t i = 0; i < indices.size(); ++i)
      if (indices[i] < 0) throw FieldError("[" + std::to_string(i) + "]: must not be negative");
  };
}

}  // namespace engine::physics::checks
