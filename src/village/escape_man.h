#pragma once
// A villager who stands still until his worker task completes with Reaction::Idle (horses fill worker
// tasks); from then on he runs from one random spot of the village to the next, for good, pausing a
// tenth of a second at each. The spots are absolute world points built from `rangeValue` and sampled
// on the navigation mesh.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/subscription.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_hit.h"
#include "platform/scene/game_object.h"
#include "village/worker_task.h"

class EscapeMan : public engine::Component {
 public:
  enum class State : std::int32_t { Escape = 0, Idle = 1 };

  static constexpr float kArrivalDistance = 0.2f;
  static constexpr double kPause = 0.1;
  static constexpr float kSampleRadius = 10.0f;
  static constexpr int kSampleAreaMask = 1;
  static constexpr float kSettledSpeedSquared = 0.1f;
  static constexpr int kRunningLayer = 1;

  // Authored
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<WorkerTask> workerTask;
  engine::Ref<engine::Animator> animator;
  State currentState = State::Escape;
  std::vector<float> rangeValue{8, 9, 10, -8, -9, -10};  // candidate world coordinates

  // Run time: the last sampled destination (its position is the walk target).
  engine::NavMeshHit navMeshHit;

  void Start() override;

  // The action that starts the routine of `currentState`; StateOutOfRange for a value outside State.
  std::function<void()> StateIO();

 private:
  void ReactionCallback(Reaction currentReaction, const std::function<void()>& onChanged);
  engine::Routine Escape();
  engine::Routine Idle();
  void RandomWander();
  void SetDestination();
  void SwitchTo(State next);

  engine::Subscription taskFeedback_;
};
