/*
 * Keeps a value within a range and shows it by moving the fill element's anchors. Every setter
 * ends in SetValueWithoutNotify, which clamps, stores and updates the visuals, while SetValue adds
 * the change callback on top. Awake puts the authored value through the same clamping without
 * calling back.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(Slider, fields) {
  fields.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::m_Value)
      .Field("direction", &Slider::direction,
             fieldchecks::EnumBetween(SliderDirection::LeftToRight, SliderDirection::TopToBottom))
      .Field("fillRect", &Slider::fillRect)
      .Field("backgroundColor", &Slider::backgroundColor)
      .Field("fillColor", &Slider::fillColor);
}

void Slider::Awake() {
  rectTransform();
  m_Value = ClampValue(m_Value);
  UpdateVisuals();
}

UITransform& Slider::rectTransform() {
  if (UITransform* existing = gameObject().GetComponent<UITransform>()) return *existing;
  return gameObject().AddComponent<UITransform>();
}

float Slider::ClampValue(float value) const {
  // The bounds may be given in reverse, and std::clamp needs the lower one first.
  float low = std::min(minValue, maxValue);
  float high = std::max(minValue, maxValue);
  float clamped = std::clamp(value, low, high);
  return wholeNumbers ? std::round(clamped) : clamped;
}

void Slider::SetValue(float value) {
  float previous = m_Value;
  SetValueWithoutNotify(value);
  // Compares the stored values after clamping, so pushing a slider that is already at its maximum
  // further up calls nothing. The callback is also tested because calling an empty std::function
  // throws.
  if (m_Value != previous && onValueChanged) onValueChanged(m_Value);
}

void Slider::SetValueWithoutNotify(float value) {
  m_Value = ClampValue(value);
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  // A range of zero length has no proportions; it counts as 0, an empty fill.
  if (minValue == maxValue) return 0;
  return math::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float value) {
  // Goes through SetValue, so listeners are told and whole-number rounding applies: 0.5 on a range
  // of 0 to 10 sets 5.
  SetValue(math::LerpUnclamped(minValue, maxValue, math::Clamp01(value)));
}

void Slider::UpdateVisuals() {
  UITransform* fill = fillRect.get();
  if (!fill) return;
  float share = normalizedValue();
  switch (direction) {
    case SliderDirection::LeftToRight:
      fill->anchorMin = {0, 0};
      fill->anchorMax = {share, 1};
      break;
    case SliderDirection::RightToLeft:
      // The fill stays attached to the side it grows from: a share of 0.25 spans the anchors 0.75
      // to 1.
      fill->anchorMin = {1 - share, 0};
      fill->anchorMax = {1, 1};
      break;
    case SliderDirection::BottomToTop:
      fill->anchorMin = {0, 0};
      fill->anchorMax = {1, share};
      break;
    case SliderDirection::TopToBottom:
      // Grows down from the top edge, so the lower anchor is the one that moves.
      fill->anchorMin = {0, 1 - share};
      fill->anchorMax = {1, 1};
      break;
  }
}

}  // namespace engine
