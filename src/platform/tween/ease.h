#pragma once
// Easing curves: map the linear progress of a tween (0..1) to the progress of its value. Every curve
// starts at 0 and ends at 1; Back and Elastic overshoot in between, Bounce stays within [0, 1].
#include <array>

namespace engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease a tween gets unless it is given another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for linear progress `t`; t is clamped to [0, 1].
float ApplyEase(Ease ease, float t);

const char* EaseName(Ease ease);

// Every ease, in declaration order.
const std::array<Ease, 31>& AllEases();

}  // namespace engine
