#pragma once
// Plays the village: takes the planner's goal, walks there along navigation-mesh paths and stands in
// its zone, steering only through the on-screen joystick (a VirtualStick), so it pays, strikes and
// fills exactly as a person's touches would. It keeps a goal until it is done or cannot be done,
// switching early only for a more urgent kind; when the player does not move while steering it steps
// aside and plans the path again, and a goal it cannot reach is left alone for a while.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh_path.h"
#include "platform/scene/object.h"
#include "play/goal.h"
#include "play/goal_planner.h"
#include "play/situation.h"
#include "play/stuck_watch.h"
#include "play/virtual_stick.h"

namespace play {

class AutoplayDriver {
 public:
  // With a fresh situation (every few frames): keep, change or drop the goal.
  void Think(const Situation& situation, double now);
  // Before every frame, with where the player stands now: steer toward the goal and feed the stick.
  void Steer(const std::optional<engine::Vector3>& player, double now);

  const std::optional<Goal>& goal() const { return goal_; }
  // Told of every goal taken and dropped (for a trace of the run).
  std::function<void(const std::string& event, const Goal& goal)> onGoal;
  int goalsTaken() const { return goalsTaken_; }
  int stuckCount() const { return stucks_; }
  int unreachableCount() const { return unreachable_; }
  int spotChanges() const { return spotChanges_; }

  static constexpr double kRepathSeconds = 1.0;
  static constexpr double kStuckSeconds = 1.0;
  static constexpr float kStuckDistance = 0.35f;
  static constexpr double kSidestepSeconds = 0.5;
  static constexpr int kStucksBeforeGivingUp = 4;
  static constexpr double kShunSeconds = 20;
  static constexpr float kCornerReached = 0.35f;
  // Standing in a goal's zone this long with no effect (no payment, fill or strike), the driver tries
  // another spot of the zone (another trigger may be taking the payments); after every spot, it gives up.
  static constexpr double kNoEffectSeconds = 2.0;
  static constexpr double kNoStrikeSeconds = 6.0;
  static constexpr int kSpotsToTry = 5;
  // A pick-up or obstacle not had this long after taking the goal (one that never comes to the player,
  // out of reach behind a fence) is left alone for a while.
  static constexpr double kWalkOntoSeconds = 20;
  // A goal just taken is kept this long against other goals (bar the level-up), so that two goals
  // ranked by distance do not take turns while the player walks the line between them.
  static constexpr double kKeepSeconds = 2;

 private:
  struct Shunned {
    engine::Ref<engine::GameObject> target;
    double until = 0;
  };
  bool IsShunned(const Goal& goal, double now) const;
  void Shun(const Goal& goal, double now);
  bool StillWorthIt(const Goal& goal, const Situation& situation) const;
  std::optional<Goal> Refreshed(const Goal& goal, const std::vector<Goal>& candidates) const;
  void Take(Goal goal, double now);
  void Drop(const char* why);
  void PlanPath(const engine::Vector3& from, double now);
  engine::Vector2 Heading(const engine::Vector3& from);
  void WatchForStuck(const engine::Vector3& at, bool steering, double now);
  void WatchForEffect(const Situation& situation, const engine::Vector3& at, double now);
  // Where to walk: the chosen spot of the zone, else the goal's centre.
  engine::Vector3 WalkTarget() const { return spot_ ? *spot_ : goal_->position; }
  bool Arrived(const engine::Vector3& at) const;

  GoalPlanner planner_;
  VirtualStick stick_;
  std::optional<Goal> goal_;
  std::vector<Shunned> shunned_;
  engine::NavMeshPath path_;
  size_t corner_ = 0;
  double pathTime_ = -1e9;
  engine::Vector3 pathGoal_{0};
  StuckWatch stuckWatch_{kStuckSeconds, kStuckDistance};
  int goalStucks_ = 0;
  double goalSince_ = 0;
  double sidestepUntil_ = -1;
  engine::Vector2 sidestep_{0};
  // Effect watch: the goal's measure (price, fill, hit points) and when it last improved.
  std::optional<float> effect_;
  double effectSince_ = 0;
  std::optional<engine::Vector3> spot_;
  int spotsTried_ = 0;
  int goalsTaken_ = 0, stucks_ = 0, unreachable_ = 0, spotChanges_ = 0;
};

}  // namespace play
