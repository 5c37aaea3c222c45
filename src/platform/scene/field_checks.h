#pragma once
// Range checks for authored component fields, used with RecordFields::Field(name, member, check): a
// refused value stops the scene file from loading with the file, object and field named.
#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/field_codec.h"

namespace engine::fieldchecks {

// Default stream formatting keeps messages short: 0.5 prints as 0.5, where std::to_string would
// give 0.500000.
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
inline auto Positive() {
  return [](float value) {
    if (!(value > 0)) throw FieldError("must be greater than 0");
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
template <class Enum>
auto EnumBetween(Enum first, Enum last) {
  return [first, last](Enum value) {
    if (value < first || value > last)
      throw FieldError("must be from " + std::to_string(static_cast<int>(first)) + " to " +
                       std::to_string(static_cast<int>(last)));
  };
}
// For enumerations whose values have gaps: exactly the listed values.
template <class Enum>
auto EnumOneOf(std::vector<Enum> allowed) {
  return [allowed = std::move(allowed)](Enum value) {
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return;
    std::string values;
    for (Enum each : allowed)
      values += (values.empty() ? "" : ", ") + std::to_string(static_cast<long long>(each));
    throw FieldError("must be one of " + values);
  };
}
// An authored reference that must be set (see RequiredField).
inline RequiredField Required() {
  return {};
}
inline auto NonNegativeSize() {
  return [](const Vector3& size) {
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0)) throw FieldError("must not be negative");
  };
}

}  // namespace engine::fieldchecks
