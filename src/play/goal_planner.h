#pragma once
// Chooses the player's next goal from the village's state: pay a board while carrying its resource,
// strike a house, collect what lies on the ground, fill a task circle (preferring circles that yield
// what an unpaid board still lacks), smash an obstacle. It never offers a goal that cannot be done
// now. Deterministic (ties go to the nearer goal, then to scene order) and cheap enough to ask every
// few frames; it works on plain data (a Situation), never on the scene.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "play/goal.h"
#include "play/situation.h"

namespace play {

class GoalPlanner {
 public:
  // Goals the caller wants left out (for a while: say the driver found one out of reach).
  using Filter = std::function<bool(const Goal&)>;

  // The best goal for a player at `player`; none when nothing can be done. (SituationReader reads a
  // situation from a scene.)
  std::optional<Goal> Next(const Situation& situation, const engine::Vector3& player,
                           const Filter& skip = nullptr) const;
  // Every goal that can be done now, best first.
  std::vector<Goal> Candidates(const Situation& situation, const engine::Vector3& player) const;

  // Whether `goal` can still be done in `situation` (its target is still among the candidates).
  static bool StillOpen(const Goal& goal, const Situation& situation);

  // Whether goals come with words for people (label and reason; on unless switched off): a caller that
  // shows and prints no goal saves writing them for every candidate.
  void SetWords(bool words) { words_ = words; }

  // Ranks, lower first.
  static constexpr int kTierLevelUp = 0;      // the level's experience is full: bring the house down
  static constexpr int kTierPay = 1;          // carrying what a board wants
  static constexpr int kTierCollectNear = 2;  // pick-ups close by
  static constexpr int kTierWanted = 3;       // circles yielding what a board lacks, and far pick-ups of it
  static constexpr int kTierOther = 4;  // experience: other circles, strikes down to the guard, obstacles
  static constexpr int kTierFar = 5;    // other pick-ups far away
  static constexpr float kNearPickup = 12;
  // A board farther than this is walked to only with enough to pay it off; nearer, any amount is paid.
  static constexpr float kNearBoard = 10;

 private:
  void AddPayments(const Situation& situation, const engine::Vector3& player, std::vector<Goal>& out) const;
  void AddHouses(const Situation& situation, std::vector<Goal>& out) const;
  void AddPickups(const Situation& situation, const engine::Vector3& player, std::vector<Goal>& out) const;
  void AddCircles(const Situation& situation, std::vector<Goal>& out) const;
  void AddObstacles(const Situation& situation, std::vector<Goal>& out) const;

  bool words_ = true;
};

}  // namespace play
