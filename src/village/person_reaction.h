#pragma once
// A villager beside a fill-circle task. When the task completes he scatters rewards (Idle), cries and
// scatters them (Cry), or, while the player's level is below `levelCap` and he has not fled, scatters
// them, walks to the circle, fumes there for 10 seconds and walks back (Angry). He hands control back
// to the task when his reaction is over. A destroyed house makes its villagers flee (Escape), after
// which they no longer get angry. Villagers whose cap the player has reached are hidden at start.
#include <cstdint>

#include "platform/anim/animator.h"
#include "platform/core/subscription.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "village/reaction.h"
#include "world/house_neighbour.h"

class SubTask;

class PersonReaction : public HouseNeighbour {
 public:
  engine::Ref<SubTask> subTask;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::GameObject> resourcesPrefab;
  float max = 6;
  float speed = 4;
  engine::Vector3 initPos{0};
  engine::Vector3 goalPos{0};
  engine::Ref<engine::Transform> model;
  engine::Ref<engine::GameObject> unlockObject;
  engine::Ref<engine::Transform> people;
  std::int32_t levelCap = 2;
  engine::Ref<engine::ParticleSystem> angryPs;
  engine::Ref<engine::ParticleSystem> whamPs;
  // Set once the villager has fled.
  bool enbaledEscape = false;

  static constexpr double kIdleHandBackSeconds = 10;  // real time
  static constexpr double kAngrySeconds = 10;
  static constexpr float kCapCheckSeconds = 1;  // real time
  static constexpr float kGoalLift = 0.5f;
  static constexpr float kArrivedAtGoal = 0.4f;
  static constexpr float kArrivedHome = 0.2f;
  static constexpr float kEscapeSpeed = 14;

  void Start() override;
  // Runs off: faster, marked as fled, a "wham" burst, the figure gone; ends a second later.
  engine::Routine Escape() override;

 private:
  void ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged);
  void Idle();
  void Crying(const ReactionDone& onChanged);
  void Angry(const ReactionDone& onChanged);
  engine::Routine Move(ReactionDone action);
  engine::Routine WalkTo(engine::Vector3 goal, float arrived);
  void EnabledAngryParticle(bool isEnabled);
  void SpawnRewardsTurned(bool fan);
  void Play(const char* state);
  void SetWalkLayer(float weight);
  bool Capped() const;
  engine::Subscription taskFeedback_;
};
