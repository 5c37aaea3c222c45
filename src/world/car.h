#pragma once
// A scenery vehicle that drives from a start point to a goal point over and over; SetGoalPos ties its
// presence and its goal to the player's level.
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/tween/tween_handle.h"

class Car : public engine::Component {
 public:
  engine::Ref<engine::Transform> car;
  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> goal;
  engine::Ref<engine::Transform> expandGoal1;
  engine::Ref<engine::Transform> expandGoal2;
  float duration = 4;
  std::vector<float> setLevel{2, 4};

  void Start() override;
  void SetGoalPos(int levelCap);

 private:
  void Drive();
  engine::Tween drive_;
};
