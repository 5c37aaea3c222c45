#pragma once
// A horizontal or vertical gauge between `minValue` and `maxValue`. Values are clamped into the range
// (and rounded with `wholeNumbers`). With `fillRect` set, the fill element's anchors follow the value;
// without it the slider draws its own bar in `backgroundColor` and `fillColor`.
#include <functional>

#include "platform/scene/object.h"
#include "platform/ui/graphic.h"

namespace engine {

class UITransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<UITransform> fillRect;
  Color backgroundColor{0.15f, 0.15f, 0.2f, 0.85f};
  Color fillColor{0.35f, 0.85f, 0.35f, 1};
  // Called with the new value when it changes.
  std::function<void(float)> onValueChanged;

  void Awake() override;

  float value() const { return ClampValue(m_Value); }
  void SetValue(float value);
  // Without calling onValueChanged.
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float value);
  // Moves the fill element's anchors to the value.
  void UpdateVisuals();
  UITransform& rectTransform();

  // Authored as "value"; read and write it through value()/SetValue().
  float m_Value = 0;

 private:
  float ClampValue(float value) const;
};

}  // namespace engine
