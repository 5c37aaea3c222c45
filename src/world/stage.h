#pragma once
// The stage root: hands every area's house the stage and its 1-based stage number, and plays a short
// camera shot of the current level's area when a house is destroyed.
#include <vector>

#include "analytics/adjust_wrapper.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/game_object.h"

class Area;
class WorldData;

class Stage : public engine::Component {
 public:
  engine::Ref<engine::VirtualCamera> virtualCamera;
  std::vector<engine::Ref<Area>> houses;
  engine::Ref<Tovax::HyperCasual::AdjustWrapper> adjustWrapper;

  void Start() override { SetAdjustAndStage(); }

  // The camera shot: the area of the current level for 2.5 seconds.
  engine::Routine DisplayCinemaView();
  void InitializeHouse(const WorldData& worldData);

 private:
  void SetAdjustAndStage();
};
