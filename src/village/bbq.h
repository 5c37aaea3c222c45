#pragma once
// A barbecue scene beside a fill-circle task: when the task completes with Idle the girls are
// startled, the grill tips over, the meat flies off and lands as two pick-ups that wait 0.8 seconds
// before they seek the player; 10 seconds later the scene is set up again.
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/subscription.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "village/reaction.h"

class SubTask;

class BBQ : public engine::Component {
 public:
  engine::Ref<SubTask> subTask;
  engine::Ref<engine::Transform> grill;
  engine::Ref<engine::Transform> meatParent;
  engine::Ref<engine::Transform> goalPos;
  engine::Vector3 initPos{0};
  engine::Vector3 meatParentPos{0};
  engine::Ref<engine::GameObject> meatPrefab;
  engine::Ref<engine::ParticleSystem> whamPs;
  engine::Ref<engine::ParticleSystem> fireSmokePs;
  engine::Ref<engine::ParticleSystem> respawnPs;
  std::vector<engine::Ref<engine::Animator>> girlAnimators;

  static constexpr double kHandBackSeconds = 0.8;
  static constexpr double kResetSeconds = 10;

  void Start() override;

 private:
  void ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged);
  engine::Routine CatastropheBBQ(ReactionDone onChanged);
  void Init();
  void EscapeBbqGirl();
  void IdleAnimationBbq();
  void PlayGirls(const char* state);

  engine::Subscription taskFeedback_;
};
