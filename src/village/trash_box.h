#pragma once
// Two trash boxes and a policeman beside a fill-circle task: when the task completes with Idle the
// boxes fall over, trash sprays, the policeman turns and rewards scatter; 10.6 seconds after it began
// the scene is set up again.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/subscription.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "village/reaction.h"

class SubTask;

class TrashBox : public engine::Component {
 public:
  engine::Ref<SubTask> subTask;
  std::vector<engine::Ref<engine::Transform>> trashboxes;
  engine::Ref<engine::Transform> police;
  engine::Ref<engine::Transform> resourcesPrefab;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::ParticleSystem> trashParticle;
  engine::Ref<engine::ParticleSystem> respawnPs;
  engine::Ref<engine::ParticleSystem> whamPs;
  float max = 4;

  static constexpr double kFallSeconds = 0.1;
  static constexpr double kResetSeconds = 10;
  static constexpr double kSprayAgainSeconds = 0.5;

  void Start() override;

 private:
  void ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged);
  engine::Routine Catastrophe(ReactionDone onChanged);
  void GetResources();
  void Init();
  void SetPoliceLayer(float weight);

  engine::Subscription taskFeedback_;
};
