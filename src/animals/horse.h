#pragma once
// A horse that walks to the nearest worker-task circle, starts it by stepping in (one fill step, once
// in its life), stands still until the task is complete, and from then on runs after the nearest
// fleeing villager for good. Each state is one routine; a routine starts the routine of the next state.
#include <cstdint>
#include <functional>

#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"

class WorkerTask;

class Horse : public engine::Component {
 public:
  enum class State : std::int32_t { Find = 0, StandStill = 1, Idle = 2 };

  static constexpr double kFirstSearchDelay = 0.5;
  static constexpr double kTaskSearchPause = 1.0;
  static constexpr float kTaskArrivalDistance = 0.4f;  // reached at this distance or less
  static constexpr double kVillagerSearchPause = 0.1;
  static constexpr float kChaseSpeed = 5.0f;
  static constexpr float kVillagerReachDistance = 0.4f;  // reached below this distance
  static constexpr float kReaimDistance = 0.25f;         // the chased villager moved on this far: aim anew
  // Within the re-aim slack of reaching the villager the horse aims every frame.
  static constexpr float kCloseChaseDistance = kVillagerReachDistance + kReaimDistance;
  static constexpr double kRestAfterReaching = 1.0;
  static constexpr float kOutlineOnContact = 2.0f;

  // Authored
  State currentState = State::Find;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;
  engine::Ref<WorkerTask> workerTask;  // replaced by the first worker-task contact

  // Run time: set by the first worker-task contact; later ones are ignored.
  bool isFirstTime = false;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // The action that starts the routine of `currentState`; StateOutOfRange for a value outside State.
  std::function<void()> StateIO();

 private:
  engine::Routine Find();
  engine::Routine StandStill();
  engine::Routine Idle();
  void SwitchTo(State next);
  void Play(const char* state);
  void WalkTo(const engine::Vector3& point);
};
