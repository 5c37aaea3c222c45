#pragma once
// A scenery vehicle that drives from a start point to a goal point over and over; SetGoalPos ties its
// presence and its goal to the player's level. It waits while something it must not run over (the
// player, an object with one of `stopForTags`, or with `stopsForWalkers` anyone walking the
// navigation mesh: villagers and animals) stands in its lane less than `stopDistance` ahead of its
// centre, or beside its front half.
#include <string>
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
  float stopDistance = 3.5f;
  float laneHalfWidth = 1.4f;
  std::vector<std::string> stopForTags{"Player"};
  bool stopsForWalkers = true;

  // The objects carrying one of `stopForTags` are gathered from the whole scene every kRegatherSeconds
  // of game time rather than every frame; one that loses its tag or goes inactive is ignored at once.
  static constexpr double kRegatherSeconds = 0.5;

  void Start() override;
  void Update() override;
  bool IsWaiting() const { return waiting_; }
  void SetGoalPos(int levelCap);

 private:
  void Drive();
  bool SomethingAhead();
  void GatherStopObjects();
  struct StopObject {
    engine::Ref<engine::GameObject> object;
    bool byTag = false;  // gathered for its tag (ignored once it loses it)
  };
  std::vector<StopObject> stopObjects_;
  double gatheredAt_ = -1;
  engine::Tween drive_;
  engine::Vector3 heading_{1, 0, 0};
  bool waiting_ = false;
};
