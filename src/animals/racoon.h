#pragma once
// A racoon that raids one kind of crop. It walks to the nearest crop of its kind, fills the task circle
// there by standing in it, follows every loose item of its kind until each has gone, runs to one of its
// escape points, vanishes in a puff of smoke, comes back ten and a half seconds later and starts over.
// Each state is one routine; the last step of a routine picks the next state and starts its routine.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "resources/crop_type.h"

class SubTask;

// Raised when a racoon is asked for the tags of a crop kind it does not raid; carries the kind.
class UnmatchedCropType : public std::invalid_argument {
 public:
  explicit UnmatchedCropType(CropType value);
  CropType value() const { return value_; }

 private:
  CropType value_;
};

class Racoon : public engine::Component {
 public:
  enum class State : std::int32_t { Find = 0, Steal = 1, Escape = 2, Idle = 3 };

  static constexpr double kFirstSearchDelay = 0.5;
  static constexpr double kSearchPause = 1.0;  // between crop searches, and after the item search
  static constexpr float kCropArrivalDistance = 0.2f;
  static constexpr double kAfterLastItem = 0.5;
  static constexpr float kEscapeSpeed = 6.0f;
  static constexpr float kEscapeArrivalDistance = 0.3f;
  static constexpr float kSmokeLifetime = 2.0f;  // real time
  static constexpr double kTimeAway = 10.5;
  static constexpr float kSpeedAfterReturn = 3.5f;
  static constexpr double kRestBeforeSearch = 5.0;
  static constexpr float kOutlineInside = 2.0f;
  static constexpr float kOutlineOutside = 1.5f;

  // Authored
  State currentState = State::Find;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> model;                // the visible body, hidden while away
  engine::Ref<engine::ParticleSystem> smokePs;          // template of the smoke puff
  std::vector<engine::Ref<engine::Transform>> respawn;  // escape points
  CropType stealResource = CropType::Cabbage;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The action that starts the routine of `currentState`; StateOutOfRange for a value outside State.
  std::function<void()> StateIO();
  // Crop and item tags of `stealResource`; UnmatchedCropType for a kind a racoon does not raid.
  std::string SwitchTargetFarm() const;
  std::string SwitchTargetResource() const;
  // The task whose trigger the racoon last entered (kept after leaving it, until the next Idle).
  SubTask* subTask() const { return _subTask.get(); }

 private:
  engine::Routine Find();
  engine::Routine Steal();
  engine::Routine Escape();
  engine::Routine Idle();
  void Respown();
  void PuffSmoke();
  void SwitchTo(State next);
  void Play(const char* state);
  void WalkTo(const engine::Vector3& point);
  State StateAfterArrivingAt(const engine::GameObject& crop) const;
  const engine::Transform* ChooseEscapePoint() const;

  engine::Ref<SubTask> _subTask;
};
