#pragma once
// A bear that lives at a home point. It walks to the nearest house trigger, hits the house every two
// seconds until the house is nearly down, stands by at the house's side (out of the doorway, where
// the player strikes) until it has fallen, walks home, sleeps for a minute and goes looking again.
// Each state is one routine; the last step of a routine picks the next state and starts its routine.
#include <cstdint>
#include <functional>

#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "world/house.h"

class Bear : public engine::Component {
 public:
  enum class State : std::int32_t { Find = 0, Attack = 1, Escape = 2 };

  static constexpr double kFirstSearchDelay = 0.5;
  static constexpr double kSearchPause = 1.0;
  static constexpr float kArrivalDistance = 0.7f;
  static constexpr double kStrikeInterval = 2.0;
  static constexpr int kStandByHp = 2;  // at this many hit points or fewer the bear stops hitting
  static constexpr float kHomeDistance = 1.0f;
  // Standing by, the bear waits this far to the house's right, clear of the strike zone's front.
  static constexpr float kStandAsideDistance = 3.4f;
  static constexpr double kSleepSeconds = 60.0;

  // Authored
  std::int32_t power = 1;  // damage handed to the house per hit
  State currentState = State::Find;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;

  // Run time
  engine::Vector3 initPos{0};             // home point: the world position at start
  engine::Ref<House> currentAttackHouse;  // the house whose trigger the bear last entered

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  // The action that starts the routine of `currentState`; StateOutOfRange for a value outside State.
  std::function<void()> StateIO();

 private:
  engine::Routine Find();
  engine::Routine Attack();
  engine::Routine Escape();
  void StandAside(const House& house);
  void SwitchTo(State next);
  void Play(const char* state);
  void WalkTo(const engine::Vector3& point);
};
