#pragma once
// Shows the way to the player's next goal, as the shared goal planner sees it: an arrow on the
// ground at the player's feet, turned along the walking path (the navigation mesh's first corner),
// and a marker bouncing over the goal itself (placed by MarkerPlacement). The arrow hides while the
// goal is on screen and near, the marker points at it and the path goes straight there; the
// marker once the player is there; both when the planner has nothing that can be done now (it never
// offers the impossible). Both are drawn over the scene's geometry. Once a frame, after the cameras
// took the frame's view (the frame's moves and pick-ups done), the goal is planned when due and both
// are placed as the screen will show them.
#include <array>
#include <optional>

#include "guidance/marker_placement.h"
#include "platform/core/subscription.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "play/goal.h"
#include "play/goal_planner.h"
#include "play/situation.h"

class GoalGuide : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::Transform> arrow;
  engine::Ref<engine::Transform> marker;
  float nearDistance = 7;      // the goal counts as near within this horizontal distance ...
  float screenMargin = 0.08f;  // ... and as on screen this share of the screen inside its edges
  float arrowDistance = 1.8f;  // from the player's centre along the path
  float arrowHeight = 0.08f;   // above the ground under the player
  float markerHeight = 3.2f;   // above the goal
  float bounceHeight = 0.45f;
  float bounceSeconds = 0.8f;
  // The goal is planned again this often, and soon after anything that changes it at once (see Watch).
  float replanSeconds = 0.25f;

  void Start() override;

  const std::optional<play::Goal>& goal() const { return goal_; }
  bool arrowShown() const { return arrow && arrow->gameObject().activeSelf(); }
  bool markerShown() const { return marker && marker->gameObject().activeSelf(); }
  // Planning again this soon after the carried resources, the level or its experience changed, the
  // goal's object went or the player moved this far at once; five times this while there is no goal.
  static constexpr double kSoonReplanSeconds = 0.05;
  static constexpr float kJumpDistance = 4;
  // How many frames the marker's place was searched for (not kept from the frame before).
  int markerSearches() const { return placement_.searches(); }

 private:
  struct Watched {
    std::array<int, play::kResourceKinds> carried{};
    int level = 0, exp = 0;
    bool goalThere = false;
    bool operator==(const Watched&) const = default;
  };
  Watched Watch() const;
  bool PlanDue(const engine::Vector3& player) const;
  static bool EndsOnArrival(const play::Goal& goal);
  void Plan(const engine::Vector3& player);
  void Replan(const engine::Vector3& player);
  // Once the cameras took the frame's view: the marker, then the arrow where the marker alone does
  // not lead.
  void PlaceGuides();
  bool GoalInView(const engine::Vector3& player) const;
  void PlaceArrow(const engine::Vector3& player);
  // Where the marker hangs this frame: in line with its goal on the screen (right over it, or moved
  // straight up or down), moved across the screen, or nowhere.
  enum class MarkerAt { Hidden, InLine, MovedAcross };
  MarkerAt PlaceMarker();
  void Show(engine::Transform* shown, bool visible);

  play::GoalPlanner planner_;
  std::optional<play::Goal> goal_;
  double plannedAt_ = -1;
  engine::Vector3 heading_{0, 0, 1};
  engine::Quaternion arrowRotation_ =
      engine::math::LookRotation(engine::Vector3(0, 0, 1)) * engine::math::Euler(90, 0, 0);
  bool pathBends_ = false;
  engine::Vector3 plannedFrom_{0};
  Watched watched_;
  MarkerPlacement placement_;
  engine::Subscription viewsTaken_;
};
