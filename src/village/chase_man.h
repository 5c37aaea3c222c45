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

  void Start() override;
  void Update() override;
};
