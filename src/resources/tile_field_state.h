#pragma once
// The stage of a crop tile, and of a whole field.
#include <cstdint>

enum class TileFieldState : std::int32_t {
  Empty = 0,
  Sown = 1,
  Watered = 2,
};
