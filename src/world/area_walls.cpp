/*
 * Shows or hides each of an area's four walls from the bits of one integer, leaving out walls that
 * are unset.
 */
#include "world/area_walls.h"

#include "platform/scene/registry.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& wall, bool active) {
  if (wall) wall->SetActive(active);
}
}  // namespace

bool AreaWalls::IsKthBisSet(int configuration, int k) {
  unsigned bit = 1u << (static_cast<unsigned>(k) & 31u);
  return (configuration & static_cast<int>(bit)) <= 0;
}

// Configuration 5 has bits 0 and 2 set, so the front and back walls are hidden while the right and
// left ones show.
void AreaWalls::Configiure(int configuration) {
  SetActive(frontWall, IsKthBisSet(configuration, 0));
  SetActive(rightWall, IsKthBisSet(configuration, 1));
  SetActive(backWall, IsKthBisSet(configuration, 2));
  SetActive(leftWall, IsKthBisSet(configuration, 3));
}

VILLAGE_COMPONENT(AreaWalls, fields) {
  fields.Field("frontWall", &AreaWalls::frontWall)
      .Field("rightWall", &AreaWalls::rightWall)
      .Field("backWall", &AreaWalls::backWall)
      .Field("leftWall", &AreaWalls::leftWall);
}
