#pragma once
// A tween of one value read and written through a getter and a setter: transforms' positions,
// scales and rotations, a slider's value, any number. The start value is read when the delay is over.
#include <functional>
#include <utility>

#include "platform/core/math.h"
#include "platform/tween/tween_core.h"

namespace engine {

// How values of a kind are blended and offset. Eases overshoot, so blending is never clamped.
template <class T>
struct TweenMath {
  static T Blend(const T& from, const T& to, float t) { return from + (to - from) * t; }
  static T Difference(const T& from, const T& to) { return to - from; }
  static T Offset(const T& value, const T& difference, int times) {
    return value + difference * static_cast<float>(times);
  }
};

template <>
struct TweenMath<Color> {
  static Color Blend(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
  }
  static Color Difference(const Color& from, const Color& to) {
    return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
  }
  static Color Offset(const Color& value, const Color& d, int times) {
    float k = static_cast<float>(times);
    return {value.r + d.r * k, value.g + d.g * k, value.b + d.b * k, value.a + d.a * k};
  }
};

// Rotations turn the shortest way; the difference is the rotation that leads from one to the other.
template <>
struct TweenMath<Quaternion> {
  static Quaternion Blend(const Quaternion& from, Quaternion to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(glm::slerp(from, to, t));
  }
  static Quaternion Difference(const Quaternion& from, const Quaternion& to) {
    return glm::normalize(to * glm::inverse(from));
  }
  static Quaternion Offset(const Quaternion& value, const Quaternion& difference, int times) {
    float angle = glm::angle(difference) * static_cast<float>(times);
    return glm::normalize(glm::angleAxis(angle, glm::axis(difference)) * value);
  }
};

template <class T>
class ValueTween : public TweenCore {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;

  ValueTween(Getter getter, Setter setter, T end, float duration)
      : TweenCore(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  void SetRelative(bool relative) override { relative_ = relative; }
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = getter_();
    if (relative_) end_ = TweenMath<T>::Offset(start_, end_, 1);
  }

  void ApplyAt(double position, int loop) override {
    T value = TweenMath<T>::Blend(start_, end_, EasedProgress(position));
    if (loopType() == LoopType::Incremental && loop > 0)
      value = TweenMath<T>::Offset(value, TweenMath<T>::Difference(start_, end_), loop);
    setter_(value);
  }

 private:
  Getter getter_;
  Setter setter_;
  T start_{};
  T end_;
  bool relative_ = false;
};

}  // namespace engine
