#pragma once
// Plays the village knowing only what the screen shows a new player: it walks where the first-minute
// hand points, else along the ground arrow as it is drawn, else to the goal marker as it is drawn,
// and stands still when none of them shows. It taps only where a hint asks for a tap (the "village
// complete" panel). Steering goes through the on-screen joystick (a VirtualStick), as the autoplay
// driver's does; a player that does not move while steering steps aside for a moment.
#include <optional>

#include "platform/core/math.h"
#include "platform/loop/engine.h"
#include "platform/scene/object.h"
#include "play/stuck_watch.h"
#include "play/virtual_stick.h"

class FirstMinuteHand;
class GoalGuide;
class Player;
class VillageCompletion;

namespace play {

class GuidanceFollower {
 public:
  explicit GuidanceFollower(engine::Engine& engine) : engine_(engine) {}

  // Before every frame.
  void Steer(double now);

  // What the last frame followed, for a trace and for tests.
  enum class Cue { None, Hand, Arrow, Marker, Tap };
  Cue cue() const { return cue_; }
  int stuckCount() const { return stucks_; }
  int taps() const { return taps_; }
  std::optional<engine::Vector3> PlayerPosition();

  static constexpr double kStuckSeconds = 1.0;
  static constexpr float kStuckDistance = 0.35f;
  static constexpr double kSidestepSeconds = 0.6;
  static constexpr float kMarkerReached = 0.4f;

 private:
  void FindGuides();
  std::optional<engine::Vector2> HandHeading(const engine::Vector3& at) const;
  std::optional<engine::Vector2> ArrowHeading(const engine::Vector3& at) const;
  std::optional<engine::Vector2> MarkerHeading(const engine::Vector3& at) const;
  bool TapHint(double now);
  void WatchForStuck(const engine::Vector3& at, bool steering, engine::Vector2 heading, double now);

  engine::Engine& engine_;
  engine::Ref<Player> player_;
  engine::Ref<GoalGuide> guide_;
  engine::Ref<FirstMinuteHand> hand_;
  engine::Ref<VillageCompletion> completion_;
  double guidesFoundAt_ = -100;
  VirtualStick stick_;
  Cue cue_ = Cue::None;
  StuckWatch stuckWatch_{kStuckSeconds, kStuckDistance};
  double sidestepUntil_ = -1;
  engine::Vector2 sidestep_{0};
  int stucks_ = 0;
  int taps_ = 0;
  double tappedAt_ = -100;
  bool fingerDown_ = false;
};

}  // namespace play
