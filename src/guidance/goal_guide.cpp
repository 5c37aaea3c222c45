#include "guidance/goal_guide.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "platform/ui/label_keep_out.h"
#include "platform/ui/screen.h"
#include "play/situation_reader.h"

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

// The marker keeps this far inside the screen's edges, and this much clear of the interface (the
// camera follows the player after the marker is placed, so the picture may drift by a few pixels).
constexpr float kEdgePixels = 4;
constexpr float kSlackPixels = 16;
// Lowest hang of the marker over its goal, and the steps it is lowered by to clear the interface.
constexpr float kLowestMarker = 1.2f;
constexpr float kMarkerStep = 0.4f;

engine::Vector3 Flat(engine::Vector3 v) {
  v.y = 0;
  return v;
}

// The world move that takes an upright picture of `size` (world units) centred at `center` off
// the user interface that labels keep out of (the top bar, the gear, the inventory panel, the hint
// line) and in from beyond the screen's edges: the screen's smallest such move, at its depth.
// A goal far up the screen thus keeps its marker just under the top bar, where it can be seen.
// None when the picture is (all but) wholly below or beside the screen, where it is out of view, or
// when no move on the screen clears it: the arrow leads then. From above the screen it comes down.
// `keepOut`: the interface's rectangles and the screen's edges (KeepOutRects).
std::optional<engine::Vector3> KeepOutShift(const engine::Camera& camera,
                                            const std::vector<engine::Rect>& keepOut,
                                            const engine::Vector3& center, engine::Vector2 size) {
  // Upright and turned to the camera about the vertical axis.
  engine::Vector3 across = Flat(camera.transform().right());
  if (engine::math::Magnitude(across) < 1e-3f) across = engine::Vector3(1, 0, 0);
  const engine::Vector3 right = engine::math::Normalized(across) * (size.x / 2),
                        up = engine::Vector3(0, size.y / 2, 0);
  const engine::Vector3 middle = camera.WorldToScreenPoint(center);
  if (middle.z <= 0) return engine::Vector3(0);
  float minX = middle.x, maxX = middle.x, minY = middle.y, maxY = middle.y;
  for (const engine::Vector3& corner :
       {center - right - up, center - right + up, center + right - up, center + right + up}) {
    const engine::Vector3 at = camera.WorldToScreenPoint(corner);
    minX = std::min(minX, at.x);
    maxX = std::max(maxX, at.x);
    minY = std::min(minY, at.y);
    maxY = std::max(maxY, at.y);
  }
  const float width = static_cast<float>(camera.pixelWidth()),
              height = static_cast<float>(camera.pixelHeight());
  if (maxY <= kSlackPixels || maxX <= kSlackPixels || minX >= width - kSlackPixels) return std::nullopt;
  const engine::Rect picture(minX - kSlackPixels, minY - kSlackPixels, maxX - minX + 2 * kSlackPixels,
                             maxY - minY + 2 * kSlackPixels);
  const engine::Vector2 offset = engine::LabelKeepOut::OffsetOutOf(picture, keepOut);
  // Clear only beyond the screen: no place on it.
  if (std::abs(offset.x) > width || std::abs(offset.y) > height) return std::nullopt;
  if (offset.x == 0 && offset.y == 0) {
    for (const engine::Rect& area : keepOut)
      if (picture.xMin() < area.xMax() && area.xMin() < picture.xMax() && picture.yMin() < area.yMax() &&
          area.yMin() < picture.yMax())
        return std::nullopt;  // under the interface with no way out
    return engine::Vector3(0);
  }
  return camera.ScreenToWorldPoint(engine::Vector3(middle.x + offset.x, middle.y + offset.y, middle.z)) -
         camera.ScreenToWorldPoint(middle);
}

std::vector<engine::Rect> KeepOutRects(const engine::Camera& camera) {
  return engine::LabelKeepOut::ActiveRectsAndEdges(static_cast<float>(camera.pixelWidth()),
                                                   static_cast<float>(camera.pixelHeight()), kEdgePixels);
}

}  // namespace

void GoalGuide::Start() {
  // The marker's place depends on the camera's view, which follows the player after Update: it is
  // placed again once the cameras moved, so it never drifts under the interface during a pan.
  const engine::Ref<GoalGuide> self(this);
  viewsToken_ = engine::Engine::Current().System<engine::CameraSystem>().OnViewsTaken.Add([self] {
    GoalGuide* guide = self.get();
    if (guide && guide->goal_ && guide->markerShown()) guide->PlaceMarker();
  });
  viewsSubscribed_ = true;
}

void GoalGuide::OnDestroy() {
  if (viewsSubscribed_)
    if (engine::Engine* engine = engine::Engine::CurrentOrNull())
      engine->System<engine::CameraSystem>().OnViewsTaken.Remove(viewsToken_);
}

void GoalGuide::Update() {
  engine::Transform* player = FindPlayer();
  if (!player) {
    Show(arrow.get(), false);
    Show(marker.get(), false);
    return;
  }
  const engine::Vector3 at = player->position();
  const double now = engine::Time::unscaledTime();
  if (plannedAt_ < 0 || now - plannedAt_ >= replanSeconds) {
    plannedAt_ = now;
    Replan(at);
  }
  // The marker stays over the goal until the player is there; the arrow only leads while the
  // goal is far or off screen.
  const bool mark = goal_ && !goal_->IsAt(at);
  Show(marker.get(), mark);
  // A marker moved across the screen (off the interface) no longer stands over its goal: the
  // arrow leads then, however near the goal is.
  const bool markerOverGoal = mark && PlaceMarker();
  const bool lead = mark && (pathBends_ || !markerOverGoal || !GoalInView(at));
  Show(arrow.get(), lead);
  if (lead) PlaceArrow(at);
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
  if (engine::math::Magnitude(heading) > 1e-3f) heading_ = engine::math::Normalized(heading);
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
  // Lying on the ground (the picture's top along the heading).
  shown->SetPositionAndRotation(feet + heading_ * arrowDistance,
                                engine::math::LookRotation(heading_) * engine::math::Euler(90, 0, 0));
}

bool GoalGuide::PlaceMarker() {
  engine::Transform* shown = marker.get();
  if (!shown) return true;
  const double phase =
      std::fmod(engine::Time::unscaledTime(), static_cast<double>(bounceSeconds)) / bounceSeconds;
  const float bounce = static_cast<float>(std::abs(std::sin(phase * engine::math::kPi))) * bounceHeight;
  float height = markerHeight;
  engine::Vector3 shift(0);
  // Upright, turned to the camera about the vertical axis, and never under the interface over its
  // whole bounce.
  engine::Quaternion facing{1, 0, 0, 0};
  if (engine::Camera* camera = engine::Camera::main()) {
    // Parallel to the screen's horizontal, as the keep-out move measures it.
    const engine::Vector3 ahead = Flat(camera->transform().forward());
    if (engine::math::Magnitude(ahead) > 1e-3f) facing = engine::math::LookRotation(ahead);
    if (const auto* picture = shown->gameObject().GetComponent<engine::SpriteRenderer>()) {
      // Under the interface it first hangs lower, still right over its goal; only where no height
      // clears it does it move across the screen.
      // The picture's whole bounce: it must clear the interface at its top and the screen's bottom
      // edge at its lowest.
      const engine::Vector2 swept = picture->drawSize() + engine::Vector2(0, bounceHeight);
      const std::vector<engine::Rect> keepOut = KeepOutRects(*camera);  // the same for every height tried
      std::optional<engine::Vector3> move;
      for (float tried = markerHeight; tried >= kLowestMarker; tried -= kMarkerStep) {
        move = KeepOutShift(*camera, keepOut,
                            goal_->position + engine::Vector3(0, tried + bounceHeight / 2, 0), swept);
        if (!move) break;
        if (engine::math::Magnitude(*move) == 0) {
          height = tried;
          break;
        }
      }
      if (move && engine::math::Magnitude(*move) > 0) {
        height = markerHeight;
        move = KeepOutShift(*camera, keepOut,
                            goal_->position + engine::Vector3(0, height + bounceHeight / 2, 0), swept);
      }
      if (!move) {
        Show(shown, false);
        return false;
      }
      shift = *move;
    }
  }
  shown->SetPositionAndRotation(goal_->position + engine::Vector3(0, height + bounce, 0) + shift, facing);
  return engine::math::Magnitude(shift) == 0;
}

void GoalGuide::Show(engine::Transform* shown, bool visible) {
  if (shown && shown->gameObject().activeSelf() != visible) shown->gameObject().SetActive(visible);
}
