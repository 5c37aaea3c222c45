#pragma once

namespace engine {

// Where text sits in its box (UI text) or around its point (labels).
enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8
};

// -1 left, 0 centre, 1 right.
inline int HorizontalPlacement(TextAlignment alignment) {
  return static_cast<int>(alignment) % 3 - 1;
}
// 1 upper, 0 middle, -1 lower.
inline int VerticalPlacement(TextAlignment alignment) {
  return 1 - static_cast<int>(alignment) / 3;
}

}  // namespace engine
