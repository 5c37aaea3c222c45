#pragma once
// A field beside a fill-circle task: when the task completes with Idle it gives a fan of rewards
// (none while a fan's worth of that reward still lies uncollected in its spill) and hands control back 10
// seconds later (real time).
#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"
#include "village/reaction.h"

class SubTask;

class Farm : public engine::Component {
 public:
  engine::Ref<SubTask> subTask;
  engine::Ref<engine::GameObject> resourcesPrefab;
  float max = 6;

  static constexpr float kHandBackSeconds = 10;
  // The spill's extent: rewards land within 2 across and 4 along of the field (see SpawnRewards).
  static constexpr float kSpillReach = 6;
  static constexpr float kSpillHeight = 2;

  void Start() override;

 private:
  void ReactionCallback(Reaction currentReaction, const ReactionDone& onChanged);
  void Idle();
  engine::Subscription taskFeedback_;
};
