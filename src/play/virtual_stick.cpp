#include "play/virtual_stick.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_transform.h"

namespace play {
namespace {

// The joystick's radius in pixels, measured as the joystick measures it.
float StickRadiusPixels() {
  engine::Engine* running = engine::Engine::CurrentOrNull();
  const engine::Joystick* stick = running ? running->scene().FindObjectOfType<engine::Joystick>() : nullptr;
  if (!stick) return 100;
  float radius = stick->radius;
  float scale = 1;
  if (const engine::UITransform* area = stick->background.get()) {
    radius = area->size().x / 2;
    scale = area->transform().lossyScale().x;
  } else if (const engine::Transform* parent = stick->transform().parent()) {
    scale = parent->lossyScale().x;
  }
  return std::max(1e-3f, radius * std::abs(scale));
}

}  // namespace

engine::Vector2 VirtualStick::PointFor(engine::Vector2 deflection) const {
  const engine::Vector2 anchor(engine::Screen::width() / 2.0f, engine::Screen::height() / 4.0f);
  return anchor + deflection * radius_;
}

void VirtualStick::Feed(engine::Vector2 deflection) {
  deflection = glm::clamp(deflection, engine::Vector2(-1), engine::Vector2(1));
  const bool wanted = deflection != engine::Vector2(0);
  if (!wanted) {
    if (held_) {
      engine::Input::FeedPointerPosition(PointFor(last_));
      engine::Input::FeedPointerButton(0, false);
      held_ = false;
    }
    return;
  }
  if (!held_) {
    // The finger goes down at the anchor; the drag comes with the next frame.
    radius_ = StickRadiusPixels();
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
