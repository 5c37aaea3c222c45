/*
 * Takes half the background's width, or the stick's own radius when it has no background, and
 * multiplies it by the horizontal world scale of the transform that length is measured in.
 */
#include "platform/input/joystick_radius.h"

#include <algorithm>
#include <cmath>

#include "platform/input/joystick.h"
#include "platform/loop/engine.h"
#include "platform/ui/ui_transform.h"

namespace engine {

float RunningJoystickRadiusPixels() {
  Engine* running = Engine::CurrentOrNull();
  const Joystick* stick = running ? running->scene().FindObjectOfType<Joystick>() : nullptr;
  if (!stick) return 100;
  float radius = stick->radius;
  float scale = 1;
  if (const UITransform* area = stick->background.get()) {
    radius = area->size().x / 2;
    scale = area->transform().lossyScale().x;
  } else if (const Transform* parent = stick->transform().parent()) {
    scale = parent->lossyScale().x;
  }
  // A mirrored (negative) scale counts by its size, and the floor keeps the result above zero so
  // that it can be divided by.
  return std::max(1e-3f, radius * std::abs(scale));
}

}  // namespace engine
