#pragma once
// The village with its content copied N times, for measuring how the frame grows with content: the
// village's areas, fields, pens, plaza and animals are copied onto neighbouring tiles of land (each
// with its own ground, navigation source and ground collider), so there are N times the houses,
// tasks, animals and the pick-ups they make. References inside a copy point into that copy. Copies
// beyond the eight tiles around the village lie outside the world's area grid, so the grid is widened
// to hold them.
#include <string>

#include <nlohmann/json.hpp>

namespace play {

class VillageCopies {
 public:
  static constexpr int kMaxCopies = 100;
  // `village` (a scene document with "roots") with `copies` times its content (1: unchanged). False, with
  // `problem` set, when it is not a scene.
  static bool Make(nlohmann::ordered_json& village, int copies, std::string& problem);
};

}  // namespace play
