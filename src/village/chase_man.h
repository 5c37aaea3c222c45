#pragma once
// A villager who runs after a target (a squirrel) for ever, facing it and heading for where it is now.
#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"

class ChaseMan : public engine::Component {
 public:
  static constexpr int kChaseLayer = 2;

  // Authored
  float speed = 3.5f;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::NavMeshAgent> agent;

  // A new destination plans a new path, so the chaser re-aims only once its target has moved this far
  // from where it last aimed (or its agent lost that destination).
  static constexpr float kReaimDistance = 0.25f;

  void Start() override;
  void Update() override;

 private:
  bool aimed_ = false;
  engine::Vector3 aimedAt_{0};
  engine::Vector3 aimedDestination_{0};  // the agent's destination right after aiming
};
