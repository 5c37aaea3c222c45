/*
 * Stores a corner and a size and derives the edges, corners and centre on each call, so changing x
 * or y moves the whole rectangle. Negative sizes are not normalised.
 */
#pragma once
// An axis-aligned rectangle: x, y of its lower-left corner, width and height.
#include "platform/core/math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Rect() = default;
  Rect(float xValue, float yValue, float widthValue, float heightValue)
      : x(xValue), y(yValue), width(widthValue), height(heightValue) {}

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // The left and lower edges are inside, the right and upper ones outside: with x 0 and width 10,
  // 0 is in and 10 is not. Neighbours sharing an edge therefore never both claim a point.
  bool Contains(Vector2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
