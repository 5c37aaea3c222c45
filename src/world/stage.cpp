/*
 * Links the areas under the stage root to the stage, passes saved hit points to their houses and
 * runs the camera shot. Start fills houses in child order, and DisplayCinemaView later picks from
 * that list by level.
 */
#include "world/stage.h"

#include <algorithm>

#include "platform/scene/registry.h"
#include "world/area.h"
#include "world/house.h"
#include "world/world_data.h"
#include "world/world_manager.h"

void Stage::SetAdjustAndStage() {
  int index = 0;
  for (engine::Transform* child : transform().children()) {
    Area* area = child->gameObject().GetComponent<Area>();
    if (!area) continue;
    area->SetStage(this);
    if (static_cast<size_t>(index) >= houses.size()) houses.resize(static_cast<size_t>(index) + 1);
    houses[static_cast<size_t>(index)].Reset(area);
    // Raised before the next call, so the first area, stored at slot 0, is given number 1.
    index = index + 1;
    area->SetAdjust(adjustWrapper.get(), index);
  }
}

engine::Routine Stage::DisplayCinemaView() {
  engine::Ref<engine::VirtualCamera> camera = virtualCamera;
  int level = WorldManager::Instance ? WorldManager::Instance->GetLevel() : 1;
  // A level past the last area shows the last one.
  size_t slot =
      houses.empty() ? 0 : static_cast<size_t>(std::clamp(level - 1, 0, static_cast<int>(houses.size()) - 1));
  Area* area = slot < houses.size() ? houses[slot].get() : nullptr;
  if (!camera) co_return;
  if (area && area->GetCameraPos()) {
    // The camera moves to the point in x and z and keeps its own height.
    engine::Vector3 point = area->GetCameraPos()->position();
    engine::Vector3 current = camera->transform().position();
    camera->transform().SetPosition({point.x, current.y, point.z});
  }
  camera->SetPriority(100);
  co_await engine::WaitForSeconds(2.5);
  // Checked again, since the camera may have been destroyed during the wait.
  if (camera) camera->SetPriority(0);
}

void Stage::InitializeHouse(const WorldData& worldData) {
  size_t i = 0;
  for (engine::Transform* child : transform().children()) {
    Area* area = child->gameObject().GetComponent<Area>();
    if (area && area->GetHouse() && i < worldData.houseHp.size())
      area->GetHouse()->Initialize(worldData.houseHp[i]);
    // Counts children without an Area too, so houseHp is matched by child position, not by slot in
    // houses.
    ++i;
  }
}

VILLAGE_COMPONENT(Stage, fields) {
  fields.Field("virtualCamera", &Stage::virtualCamera)
      .Field("houses", &Stage::houses)
      .Field("adjustWrapper", &Stage::adjustWrapper);
}
