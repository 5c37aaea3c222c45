#pragma once
// Range checks for the authored fields of the physics components; a refused value stops the scene
// file from loading with the file, object and field named.
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"

namespace engine::physics::checks {

inline std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

inline auto AtLeast(float minimum) {
  return [minimum](float value) {
    if (!(value >= minimum)) throw FieldError("must be at least " + Number(minimum));
  };
}
inline auto Between(float minimum, float maximum) {
  return [minimum, maximum](float value) {
    if (!(value >= minimum && value <= maximum))
      throw FieldError("must be from " + Number(minimum) + " to " + Number(maximum));
  };
}
inline auto IntBetween(int minimum, int maximum) {
  return [minimum, maximum](int value) {
    if (value < minimum || value > maximum)
      throw FieldError("must be an integer from " + std::to_string(minimum) + " to " +
                       std::to_string(maximum));
  };
}
inline auto NonNegativeSize() {
  return [](const Vector3& size) {
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) throw FieldError("must not be negative");
  };
}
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
