#include "play/guidance_follower.h"

#include <cmath>

#include "guidance/first_minute_hand.h"
#include "guidance/goal_guide.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_transform.h"
#include "village/player.h"
#include "world/village_completion.h"

namespace play {
namespace {

constexpr double kFindGuidesSeconds = 1.0;
constexpr double kTapPauseSeconds = 0.5;

std::optional<engine::Vector2> Toward(const engine::Vector3& from, const engine::Vector3& to, float reached) {
  const engine::Vector2 flat(to.x - from.x, to.z - from.z);
  const float length = glm::length(flat);
  if (length < reached) return std::nullopt;
  return flat / length;
}

bool Shown(const engine::Transform* transform) {
  return transform && transform->gameObject().activeInHierarchy();
}

}  // namespace

std::optional<engine::Vector3> GuidanceFollower::PlayerPosition() {
  if (!player_) player_.Reset(engine_.scene().FindObjectOfType<Player>());
  if (!player_) return std::nullopt;
  return player_->transform().position();
}

void GuidanceFollower::FindGuides() {
  const engine::Scene& scene = engine_.scene();
  if (!guide_) guide_.Reset(scene.FindObjectOfType<GoalGuide>());
  if (!hand_) hand_.Reset(scene.FindObjectOfType<FirstMinuteHand>());
  if (!completion_) completion_.Reset(scene.FindObjectOfType<VillageCompletion>());
}

// A lesson pointing at a place in the world: walk to the ground under the hand.
std::optional<engine::Vector2> GuidanceFollower::HandHeading(const engine::Vector3& at) const {
  const FirstMinuteHand* hand = hand_.get();
  if (!hand || !hand->shown() || hand->lesson() == FirstMinuteHand::Lesson::Drag) return std::nullopt;
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  const engine::Vector2 pointed = hand->pointedAt();
  const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(pointed.x, pointed.y, 0));
  if (std::abs(ray.direction.y) < 1e-4f) return std::nullopt;
  const float distance = (at.y - ray.origin.y) / ray.direction.y;
  if (distance <= 0) return std::nullopt;
  return Toward(at, ray.GetPoint(distance), kMarkerReached);
}

// The arrow lies at the feet along the walking path: from the player to the arrow is the way.
std::optional<engine::Vector2> GuidanceFollower::ArrowHeading(const engine::Vector3& at) const {
  const GoalGuide* guide = guide_.get();
  if (!guide || !Shown(guide->arrow.get())) return std::nullopt;
  return Toward(at, guide->arrow->position(), 0.05f);
}

// The marker hangs over the goal: walk to the ground under it.
std::optional<engine::Vector2> GuidanceFollower::MarkerHeading(const engine::Vector3& at) const {
  const GoalGuide* guide = guide_.get();
  if (!guide || !Shown(guide->marker.get())) return std::nullopt;
  return Toward(at, guide->marker->position(), kMarkerReached);
}

// The completion panel asks for a tap: tap its hint line, once, with the finger off the joystick.
bool GuidanceFollower::TapHint(double now) {
  const VillageCompletion* completion = completion_.get();
  if (!completion || !completion->IsShowing() || !completion->hintText) return false;
  if (fingerDown_) {  // the finger lifts the frame after it went down
    engine::Input::FeedPointerButton(0, false);
    fingerDown_ = false;
    return true;
  }
  if (now - tappedAt_ < kTapPauseSeconds) return true;
  const engine::UITransform* rect = completion->hintText->gameObject().GetComponent<engine::UITransform>();
  if (!rect) return false;
  stick_.Release();
  const engine::Rect area = rect->screenRect();
  engine::Input::FeedPointerPosition(engine::Vector2(area.x + area.width / 2, area.y + area.height / 2));
  engine::Input::FeedPointerButton(0, true);
  fingerDown_ = true;
  tappedAt_ = now;
  ++taps_;
  return true;
}

void GuidanceFollower::Steer(double now) {
  if (now - guidesFoundAt_ >= kFindGuidesSeconds) {
    guidesFoundAt_ = now;
    FindGuides();
  }
  if (TapHint(now)) {
    cue_ = Cue::Tap;
    return;
  }
  const std::optional<engine::Vector3> at = PlayerPosition();
  if (!at) {
    cue_ = Cue::None;
    stick_.Feed(engine::Vector2(0));
    return;
  }
  if (now < sidestepUntil_) {
    stick_.Feed(sidestep_);
    return;
  }
  std::optional<engine::Vector2> heading;
  if ((heading = HandHeading(*at)))
    cue_ = Cue::Hand;
  else if ((heading = ArrowHeading(*at)))
    cue_ = Cue::Arrow;
  else if ((heading = MarkerHeading(*at)))
    cue_ = Cue::Marker;
  else
    cue_ = Cue::None;
  const engine::Vector2 deflection = heading.value_or(engine::Vector2(0));
  WatchForStuck(*at, heading.has_value(), deflection, now);
  stick_.Feed(now < sidestepUntil_ ? sidestep_ : deflection);
}

// Steering without moving (a villager, the car or a post in the way): a short step to one side,
// the other side the next time.
void GuidanceFollower::WatchForStuck(const engine::Vector3& at, bool steering, engine::Vector2 heading,
                                     double now) {
  if (!stuckWatch_.Stuck(at, steering, now)) return;
  ++stucks_;
  const float side = stucks_ % 2 == 0 ? 1.0f : -1.0f;
  sidestep_ = glm::normalize(engine::Vector2(-heading.y, heading.x) * side - heading * 0.3f);
  sidestepUntil_ = now + kSidestepSeconds;
}

}  // namespace play
