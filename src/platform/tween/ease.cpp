/*
 * Turns linear progress into eased progress with one formula per curve. ApplyEase settles the ends
 * itself and passes only values strictly between 0 and 1 to Evaluate, whose formulas rely on that
 * range. The name table and the list of all eases both depend on the enum's values running from 0
 * without gaps, in declaration order.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;
// Each half of InOutBack is scaled down by two; the larger constant makes up for it, so the curve
// still overshoots by about a tenth, as InBack and OutBack do.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Despite the name this is a factor on the angle: with t * 10 in the sine, one full swing takes
// 0.3 of the progress. The in-out variant uses t * 20 and swings once per 0.225.
constexpr float kElasticPeriod = 2 * kPi / 3;
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

// Four parabolas of equal steepness, each shifted to its own low point. For t = 0.5 the second
// applies: t becomes about -0.045, the square term 0.015625 and the result 0.765625.
float OutBounce(float t) {
  constexpr float kStrength = 7.5625f;
  constexpr float kSpan = 2.75f;
  float value;
  if (t < 1 / kSpan) {
    value = kStrength * t * t;
  } else if (t < 2 / kSpan) {
    t -= 1.5f / kSpan;
    value = kStrength * t * t + 0.75f;
  } else if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    value = kStrength * t * t + 0.9375f;
  } else {
    t -= 2.625f / kSpan;
    value = kStrength * t * t + 0.984375f;
  }
  // Each bounce only touches the end value; rounding must not lift it above.
  return std::min(value, 1.0f);
}

// The second half mirrors the first, and both give 0.5 in the middle. With power 2, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875.
float InOutPower(float t, float power) {
  return t < 0.5f ? std::pow(2.0f, power - 1) * std::pow(t, power) : 1 - std::pow(-2 * t + 2, power) / 2;
}

float Evaluate(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return std::pow(t, 4.0f);
    case Ease::OutQuart:
      return 1 - std::pow(1 - t, 4.0f);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return std::pow(t, 5.0f);
    case Ease::OutQuint:
      return 1 - std::pow(1 - t, 5.0f);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // At t = 0 this would be 2^-10, about 0.001, and OutExpo would stop as far short of 1;
      // ApplyEase therefore never asks for the ends.
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElasticPeriod);
    case Ease::OutElastic:
      // The shift of 0.75 puts the sine at -1 for t = 0, so the curve leaves from 0.
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElasticPeriod) + 1;
    case Ease::InOutElastic:
      return t < 0.5f
                 ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod)) / 2
                 : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPeriod) / 2 + 1;
    case Ease::InBack:
      // The square term wins early on, so the value first dips below 0: at t = 0.5 it is about
      // -0.088.
      return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      constexpr float c = kBackInOutOvershoot;
      return t < 0.5f ? (4 * t * t * ((c + 1) * 2 * t - c)) / 2
                      : ((2 * t - 2) * (2 * t - 2) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Two half-size bounces meet at 0.5: t = 0.25 gives (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace

// The negated test also sends NaN to 0, which a plain t <= 0 would let through.
float ApplyEase(Ease ease, float t) {
  // Exact ends: the formulas of the exponential and elastic curves only approach them.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return Evaluate(ease, t);
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's value: a new ease needs its name at the same place here, and its count
  // in AllEases. Values beyond the table give "?".
  static constexpr const char* kNames[] = {
      "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
      "InBounce",  "OutBounce",  "InOutBounce"};
  auto index = static_cast<size_t>(ease);
  return index < std::size(kNames) ? kNames[index] : "?";
}

const std::array<Ease, 31>& AllEases() {
  static const std::array<Ease, 31> all = [] {
    std::array<Ease, 31> eases{};
    for (size_t i = 0; i < eases.size(); ++i) eases[i] = static_cast<Ease>(i);
    return eases;
  }();
  return all;
}

}  // namespace engine
