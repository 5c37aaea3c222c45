#include "guidance/goal_guide.h"

#include <cmath>

#include "guidance/player_lookup.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/nav/nav_areas.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/render/camera.h"
#include "platform/render/camera_system.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/ui/screen.h"
#include "play/situation_reader.h"
#include "resources/inventory_manager.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(GoalGuide, fields) {
  fields.Field("arrow", &GoalGuide::arrow)
      .Field("marker", &GoalGuide::marker)
      .Field("nearDistance", &GoalGuide::nearDistance, engine::fieldchecks::Between(0, 1000))
      .Field("screenMargin", &GoalGuide::screenMargin, engine::fieldchecks::Between(0, 0.5))
      .Field("arrowDistance", &GoalGuide::arrowDistance, engine::fieldchecks::Between(0, 100))
      .Field("arrowHeight", &GoalGuide::arrowHeight)
      .Field("markerHeight", &GoalGuide::markerHeight)
      .Field("bounceHeight", &GoalGuide::bounceHeight)
      .Field("bounceSeconds", &GoalGuide::bounceSeconds, engine::fieldchecks::Between(0.05, 100))
      .Field("replanSeconds", &GoalGuide::replanSeconds, engine::fieldchecks::Between(0, 100));
}

namespace {

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

void GoalGuide::Start() {
  viewsTaken_ = engine::Engine::Current().System<engine::CameraSystem>().OnViewsTaken.Subscribe([this] {
    // A run nobody watches (the planner bot's headless play) has no one to guide.
    if (isActiveAndEnabled() && engine::Engine::Current().watched()) PlaceGuides();
  });
}

// What changes the best goal at once when it changes: what the player carries, the level and its
// experience, and whether the goal's object is still there.
GoalGuide::Watched GoalGuide::Watch() const {
  Watched watched;
  if (const InventoryManager* inventory = InventoryManager::Instance.get())
    for (int kind = 0; kind < play::kResourceKinds; ++kind)
      watched.carried[kind] = inventory->GetResourcesAmount(static_cast<CropType>(kind));
  if (const WorldManager* world = WorldManager::Instance.get()) {
    watched.level = world->GetLevel();
    watched.exp = world->GetExp();
  }
  watched.goalThere = goal_ && goal_->target && goal_->target->activeInHierarchy();
  return watched;
}

void GoalGuide::PlaceGuides() {
  engine::Transform* player = FindPlayer();
  const engine::Vector3 at = player ? player->position() : engine::Vector3(0);
  if (player && PlanDue(at)) Plan(at);
  // A pick-up or obstacle reached is gone within the frame: the next goal is shown (nearly) at once.
  if (player && goal_ && goal_->IsAt(at) && EndsOnArrival(*goal_) &&
      engine::Time::unscaledTime() - plannedAt_ >= kSoonReplanSeconds)
    Plan(at);
  // The marker stays over the goal until the player is there; the arrow only leads while the
  // goal is far or off screen.
  const bool mark = player && goal_ && !goal_->IsAt(at);
  const MarkerAt placed = mark ? PlaceMarker() : MarkerAt::Hidden;
  Show(marker.get(), placed != MarkerAt::Hidden);
  // A marker moved across the screen (off the interface) no longer points at its goal: the arrow
  // leads then, however near the goal is.
  const bool lead = mark && (pathBends_ || placed != MarkerAt::InLine || !GoalInView(at));
  Show(arrow.get(), lead);
  if (lead) PlaceArrow(at);
}

bool GoalGuide::EndsOnArrival(const play::Goal& goal) {
  return goal.kind == play::GoalKind::Collect || goal.kind == play::GoalKind::Smash;
}

// Every replanSeconds; soon after something that changes the best goal at once (see Watch) or a jump
// of the player (a fall put right); more often while there is no goal.
bool GoalGuide::PlanDue(const engine::Vector3& player) const {
  const double since = engine::Time::unscaledTime() - plannedAt_;
  if (plannedAt_ < 0 || since >= replanSeconds) return true;
  if (since < kSoonReplanSeconds) return false;
  engine::Vector3 moved = player - plannedFrom_;
  moved.y = 0;
  return Watch() != watched_ || engine::math::Magnitude(moved) > kJumpDistance ||
         (!goal_ && since >= kSoonReplanSeconds * 5);
}

void GoalGuide::Plan(const engine::Vector3& player) {
  plannedAt_ = engine::Time::unscaledTime();
  plannedFrom_ = player;
  Replan(player);
  watched_ = Watch();
}

void GoalGuide::Replan(const engine::Vector3& player) {
  goal_ = planner_.Next(play::SituationReader::Read(engine::Engine::Current().scene()), player);
  if (!goal_) return;
  // Along the walking path: toward its first corner that is not under the player's feet.
  // Without a path (the player between mesh polygons for a moment) the last heading stays: a
  // straight line could lead through a wall.
  engine::NavMeshPath path;
  if (!engine::NavMesh::CalculatePath(player, goal_->position, engine::NavAreas::kAllAreas, path)) return;
  engine::Vector3 toward = goal_->position;
  for (const engine::Vector3& corner : path.corners)
    if (engine::math::Magnitude(Flat(corner - player)) > 0.5f) {
      toward = corner;
      break;
    }
  // A path turning before the goal (round a wall, through a gate) needs the arrow even near it.
  pathBends_ = !path.corners.empty() && engine::math::Magnitude(Flat(toward - path.corners.back())) > 0.5f;
  const engine::Vector3 heading = Flat(toward - player);
  if (engine::math::Magnitude(heading) > 1e-3f) {
    heading_ = engine::math::Normalized(heading);
    // Lying on the ground (the picture's top along the heading).
    arrowRotation_ = engine::math::LookRotation(heading_) * engine::math::Euler(90, 0, 0);
  }
}

// Near and on screen: the player sees the goal without help.
bool GoalGuide::GoalInView(const engine::Vector3& player) const {
  if (engine::math::Magnitude(Flat(goal_->position - player)) > nearDistance) return false;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return true;
  const engine::Vector3 screen = camera->WorldToScreenPoint(goal_->position);
  const float w = static_cast<float>(engine::Screen::width()),
              h = static_cast<float>(engine::Screen::height());
  return screen.z > 0 && screen.x >= w * screenMargin && screen.x <= w * (1 - screenMargin) &&
         screen.y >= h * screenMargin && screen.y <= h * (1 - screenMargin);
}

void GoalGuide::PlaceArrow(const engine::Vector3& player) {
  engine::Transform* shown = arrow.get();
  if (!shown) return;
  const engine::Vector3 feet(player.x, player.y + arrowHeight, player.z);
  shown->SetPositionAndRotation(feet + heading_ * arrowDistance, arrowRotation_);
}

GoalGuide::MarkerAt GoalGuide::PlaceMarker() {
  engine::Transform* shown = marker.get();
  if (!shown) return MarkerAt::InLine;
  const double phase =
      std::fmod(engine::Time::unscaledTime(), static_cast<double>(bounceSeconds)) / bounceSeconds;
  const float bounce = static_cast<float>(std::abs(std::sin(phase * engine::math::kPi))) * bounceHeight;
  MarkerPlacement::Place place{markerHeight, engine::Vector3(0), true};
  // Upright and parallel to the screen's horizontal, as the placement measures it.
  engine::Quaternion facing{1, 0, 0, 0};
  if (engine::Camera* camera = engine::Camera::main()) {
    engine::Vector3 ahead = camera->transform().forward();
    ahead.y = 0;
    if (engine::math::Magnitude(ahead) > 1e-3f) facing = engine::math::LookRotation(ahead);
    if (const auto* picture = shown->gameObject().GetComponent<engine::SpriteRenderer>()) {
      const std::optional<MarkerPlacement::Place> found =
          placement_.Find(*camera, goal_->position, {markerHeight, bounceHeight, picture->drawSize()});
      if (!found) return MarkerAt::Hidden;
      place = *found;
    }
  }
  shown->SetPositionAndRotation(goal_->position + engine::Vector3(0, place.height + bounce, 0) + place.shift,
                                facing);
  return place.inLine ? MarkerAt::InLine : MarkerAt::MovedAcross;
}

void GoalGuide::Show(engine::Transform* shown, bool visible) {
  if (shown && shown->gameObject().activeSelf() != visible) shown->gameObject().SetActive(visible);
}
