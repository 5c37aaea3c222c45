#pragma once
// The on-screen joystick. It takes pointer presses on its object (give the object a full-screen
// raycast-target image, or make it the receiver of a full-screen ray-casting module): the background
// appears where the finger goes down (when `floating`), the knob follows the drag within `radius`,
// and Horizontal()/Vertical() report the deflection in [-1, 1], zero inside the dead zone. While no
// pointer holds it, WASD and the arrow keys give the same values (a diagonal is normalised).
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class UITransform;

enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  // How far the knob travels, as a share of the radius.
  float handleRange = 1;
  // Deflections shorter than this (a share of the radius) read as zero.
  float deadZone = 0.1f;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  bool floating = true;
  bool keyboardInput = true;
  // Radius in user-interface units when there is no background (otherwise half its width).
  float radius = 100;
  Ref<UITransform> background;
  Ref<UITransform> handle;

  void Start() override;
  void OnDisable() override;

  float Horizontal() const;
  float Vertical() const;
  Vector2 Direction() const { return {Horizontal(), Vertical()}; }
  bool isHeld() const { return held_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  // Deflection for a pointer offset in pixels from the centre, over a radius in pixels.
  Vector2 DeflectionFor(Vector2 offsetPixels, float radiusPixels) const;

 private:
  Vector2 KeyboardDeflection() const;
  float RadiusUnits() const;
  float RadiusPixels() const;
  Vector2 CentrePixels() const;
  void ShowBackground(bool shown);
  void Release();

  Vector2 input_{0};
  Vector2 pressCentre_{0};
  bool held_ = false;
};

}  // namespace engine
