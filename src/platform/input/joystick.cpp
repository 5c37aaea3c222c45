/*
 * Turns a pointer drag or held keys into a deflection of length 1 at most, read through Horizontal
 * and Vertical. A press sets held_ and passes through OnDrag, which computes input_ and moves the
 * handle; Release undoes both when the pointer lifts or the component is disabled. Pointer offsets
 * are measured in screen pixels, the handle is placed in the background's own units.
 */
#include "platform/input/joystick.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(Joystick, fields) {
  fields.Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("axisOptions", &Joystick::axisOptions,
             fieldchecks::EnumBetween(AxisOptions::Both, AxisOptions::Vertical))
      .Field("snapX", &Joystick::snapX)
      .Field("snapY", &Joystick::snapY)
      .Field("floating", &Joystick::floating)
      .Field("keyboardInput", &Joystick::keyboardInput)
      .Field("radius", &Joystick::radius)
      .Field("background", &Joystick::background)
      .Field("handle", &Joystick::handle);
}

namespace {
// Small values count in full: (0.3, -0.2) with both axes snapped reads as (1, -1).
float Snap(float value) {
  return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f;
}
}  // namespace

void Joystick::Start() {
  if (floating) ShowBackground(false);
}

// A finger still down must not leave the stick deflected; its further drags are ignored until a
// new press.
void Joystick::OnDisable() {
  Release();
}

// A switched-off joystick reads zero, keys included (a card over the game holds the player still).
float Joystick::Horizontal() const {
  if (!enabled()) return 0;
  // While held the pointer wins even at zero, so keys do not act when it rests in the dead zone.
  float value = held_ ? input_.x : KeyboardDeflection().x;
  return snapX ? Snap(value) : value;
}

float Joystick::Vertical() const {
  if (!enabled()) return 0;
  float value = held_ ? input_.y : KeyboardDeflection().y;
  return snapY ? Snap(value) : value;
}

Vector2 Joystick::KeyboardDeflection() const {
  if (!keyboardInput) return Vector2(0);
  auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
  // Opposite keys cancel out. D and W give (1, 1), which the division below shortens to about
  // (0.71, 0.71), so diagonals are no stronger.
  Vector2 keys(held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow),
               held(KeyCode::W, KeyCode::UpArrow) - held(KeyCode::S, KeyCode::DownArrow));
  if (axisOptions == AxisOptions::Horizontal) keys.y = 0;
  if (axisOptions == AxisOptions::Vertical) keys.x = 0;
  float length = glm::length(keys);
  return length > 1 ? keys / length : keys;
}

float Joystick::RadiusUnits() const {
  if (const UITransform* area = background.get()) return area->size().x / 2;
  return radius;
}

float Joystick::RadiusPixels() const {
  float scale = 1;
  if (const UITransform* area = background.get())
    scale = area->transform().lossyScale().x;
  else if (Transform* parent = transform().parent())
    scale = parent->lossyScale().x;
  // A background 200 wide at scale 0.5 has a radius of 100 units and 50 pixels. The absolute value
  // allows for mirrored scales, and the lower bound keeps DeflectionFor from dividing by zero.
  return std::max(1e-3f, RadiusUnits() * std::abs(scale));
}

Vector2 Joystick::CentrePixels() const {
  if (const UITransform* area = background.get()) return Vector2(area->transform().position());
  // Without a background the press point is the centre, so the press itself gives no deflection.
  return pressCentre_;
}

Vector2 Joystick::DeflectionFor(Vector2 offsetPixels, float radiusPixels) const {
  Vector2 deflection = offsetPixels / std::max(1e-3f, radiusPixels);
  // The unused axis goes before the length is taken, so movement along it cannot leave the dead
  // zone.
  if (axisOptions == AxisOptions::Horizontal) deflection.y = 0;
  if (axisOptions == AxisOptions::Vertical) deflection.x = 0;
  float length = glm::length(deflection);
  // Beyond the dead zone the value is not rescaled: with radius 100, an offset of (30, 40) has
  // length 0.5 and stays (0.3, 0.4), while (150, 0) is cut to (1, 0).
  if (length <= deadZone) return Vector2(0);
  return length > 1 ? deflection / length : deflection;
}

void Joystick::ShowBackground(bool shown) {
  if (UITransform* area = background.get()) area->gameObject().SetActive(shown);
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
  eventData.useDragThreshold = false;
  // Has to be set before OnDrag, which ignores a stick that is not held.
  held_ = true;
  pressCentre_ = eventData.position;
  // The background moves before OnDrag runs, because CentrePixels reads its position; its depth is
  // kept.
  if (floating) {
    ShowBackground(true);
    if (UITransform* area = background.get()) {
      Vector3 position = area->transform().position();
      area->transform().SetPosition({eventData.position.x, eventData.position.y, position.z});
    }
  }
  OnDrag(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
  if (!held_) return;
  input_ = DeflectionFor(eventData.position - CentrePixels(), RadiusPixels());
  // Uses units, not pixels: a deflection of 0.5 with a radius of 100 and handleRange 1 moves the
  // handle by 50.
  if (UITransform* knob = handle.get()) knob->SetAnchoredPosition(input_ * RadiusUnits() * handleRange);
}

void Joystick::OnPointerUp(PointerEventData& /*eventData*/) {
  Release();
}

void Joystick::Release() {
  held_ = false;
  input_ = Vector2(0);
  if (UITransform* knob = handle.get()) knob->SetAnchoredPosition(Vector2(0));
  if (floating) ShowBackground(false);
}

}  // namespace engine
