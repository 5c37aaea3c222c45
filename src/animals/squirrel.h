#pragma once
// A squirrel that scurries about the spot where it started: it runs to a random point of the navigation
// mesh within `range` of home, sits for `pause` seconds and runs on. It gives a chasing villager
// something that keeps moving. A run that takes longer than `giveUpSeconds` (a point it cannot reach)
// is given up for a new one, so it never stands stuck.
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"

class Squirrel : public engine::Component {
 public:
  static constexpr float kSampleRadius = 2.0f;
  static constexpr float kArrivalSlack = 0.1f;

  // Authored
  float range = 6;
  float pause = 0.8f;
  float giveUpSeconds = 6;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;

  void Start() override;

  const engine::Vector3& home() const { return home_; }

 private:
  engine::Routine Scurry();
  bool PickNextPoint();
  bool Arrived() const;

  engine::Vector3 home_{0};
};
