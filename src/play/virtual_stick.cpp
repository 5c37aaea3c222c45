/*
 * Works as a small state machine on held_: a Feed call presses, drags or lifts depending on
 * whether the finger is down and a deflection is wanted.
 */
#include "play/virtual_stick.h"

#include "platform/input/input.h"
#include "platform/input/joystick_radius.h"
#include "platform/loop/engine.h"
#include "platform/ui/screen.h"

namespace play {

// On a 1080 by 1920 screen the anchor is (540, 480); with a radius of 100, deflection (1, 0) gives
// (640, 480).
engine::Vector2 VirtualStick::PointFor(engine::Vector2 deflection) const {
  const engine::Vector2 anchor(engine::Screen::width() / 2.0f, engine::Screen::height() / 4.0f);
  return anchor + deflection * radius_;
}

void VirtualStick::Feed(engine::Vector2 deflection) {
  deflection = glm::clamp(deflection, engine::Vector2(-1), engine::Vector2(1));
  const bool wanted = deflection != engine::Vector2(0);
  if (!wanted) {
    if (held_) {
      // Lifts at the last point fed, so that letting go adds no movement of its own.
      engine::Input::FeedPointerPosition(PointFor(last_));
      engine::Input::FeedPointerButton(0, false);
      held_ = false;
    }
    return;
  }
  if (!held_) {
    // The finger goes down at the anchor; the drag comes with the next frame.
    radius_ = engine::RunningJoystickRadiusPixels();
    engine::Input::FeedPointerPosition(PointFor(engine::Vector2(0)));
    engine::Input::FeedPointerButton(0, true);
    held_ = true;
    last_ = engine::Vector2(0);
    return;
  }
  engine::Input::FeedPointerPosition(PointFor(deflection));
  engine::Input::FeedPointerButton(0, true);
  last_ = deflection;
}

void VirtualStick::Release() {
  if (held_) engine::Input::FeedReleaseAll();
  held_ = false;
  last_ = engine::Vector2(0);
}

}  // namespace play
