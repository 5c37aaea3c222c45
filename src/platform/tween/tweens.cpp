/*
 * Builds tweens and hands them to the current engine's TweenManager, which then shares their
 * ownership with the returned handle. Transform tweens wrap a getter and a setter in a ValueTween,
 * receive their target in OnTransform and go on to Launch; shakes, plain numbers and delayed calls
 * go to Launch directly. A ValueTween reads its start value only when its delay is over, so
 * settings chained on the returned handle still count.
 */
#include "platform/tween/tweens.h"

#include "platform/loop/engine.h"
#include "platform/tween/shake_tween.h"

namespace engine {
namespace {

// A tween that only lets time pass (delayed calls).
class IntervalTween : public TweenCore {
 public:
  explicit IntervalTween(float duration) : TweenCore(duration, Ease::Linear) {}

 protected:
  // Shows nothing; the timing and callbacks of TweenCore do the work.
  void ApplyAt(double /*position*/, int /*loop*/) override {}
};

template <class T, class Get, class Put>
std::shared_ptr<TweenCore> TransformValue(Transform& target, Get get, Put put, const T& to, float duration) {
  // The lambdas outlive this call, so they hold a Ref instead of the reference. Once it yields
  // null, the getter answers a default T and the setter does nothing.
  Ref<Transform> ref(&target);
  return std::make_shared<ValueTween<T>>(
      [ref, get] {
        Transform* transform = ref.get();
        return transform ? get(*transform) : T{};
      },
      [ref, put](const T& value) {
        if (Transform* transform = ref.get()) put(*transform, value);
      },
      to, duration);
}

std::shared_ptr<TweenCore> AxisMove(Transform& target, int axis, bool local, float to, float duration) {
  return TransformValue<float>(
      target, [axis, local](Transform& t) { return (local ? t.localPosition() : t.position())[axis]; },
      [axis, local](Transform& t, float value) {
        // Rereads the whole position on each update and replaces one component, so tweens on
        // different axes can run together: at (1, 2, 3), axis 0 and value 5 give (5, 2, 3).
        Vector3 position = local ? t.localPosition() : t.position();
        position[axis] = value;
        local ? t.SetLocalPosition(position) : t.SetPosition(position);
      },
      to, duration);
}

Vector3 Position(Transform& t) {
  return t.position();
}
Vector3 LocalPosition(Transform& t) {
  return t.localPosition();
}
Vector3 LocalScale(Transform& t) {
  return t.localScale();
}
Quaternion Rotation(Transform& t) {
  return t.rotation();
}
Quaternion LocalRotation(Transform& t) {
  return t.localRotation();
}
void PutPosition(Transform& t, const Vector3& v) {
  t.SetPosition(v);
}
void PutLocalPosition(Transform& t, const Vector3& v) {
  t.SetLocalPosition(v);
}
void PutLocalScale(Transform& t, const Vector3& v) {
  t.SetLocalScale(v);
}
void PutRotation(Transform& t, const Quaternion& q) {
  t.SetRotation(q);
}
void PutLocalRotation(Transform& t, const Quaternion& q) {
  t.SetLocalRotation(q);
}

}  // namespace

TweenManager& Tweens::manager() {
  return Engine::Current().System<TweenManager>();
}

Tween Tweens::Launch(std::shared_ptr<TweenCore> tween) {
  // Passes a copy of the pointer, since the handle takes the original. Add also stamps the
  // creation frame, so the manager's Advance in that same frame moves the tween by 0 seconds.
  manager().Add(tween);
  return Tween(std::move(tween));
}

Tween Tweens::OnTransform(Transform& target, std::shared_ptr<TweenCore> tween) {
  // The transform's address is the key that Kill(transform) and IsTweening(transform) compare, so
  // it is set before the tween is listed.
  tween->SetTarget(&target, LifeTokenOf(target));
  return Launch(std::move(tween));
}

Tween Tweens::Move(Transform& target, const Vector3& to, float duration) {
  return OnTransform(target, TransformValue(target, Position, PutPosition, to, duration));
}

Tween Tweens::MoveX(Transform& target, float to, float duration) {
  return OnTransform(target, AxisMove(target, 0, false, to, duration));
}

Tween Tweens::MoveY(Transform& target, float to, float duration) {
  return OnTransform(target, AxisMove(target, 1, false, to, duration));
}

Tween Tweens::MoveZ(Transform& target, float to, float duration) {
  return OnTransform(target, AxisMove(target, 2, false, to, duration));
}

Tween Tweens::LocalMove(Transform& target, const Vector3& to, float duration) {
  return OnTransform(target, TransformValue(target, LocalPosition, PutLocalPosition, to, duration));
}

Tween Tweens::LocalMoveX(Transform& target, float to, float duration) {
  return OnTransform(target, AxisMove(target, 0, true, to, duration));
}

Tween Tweens::LocalMoveY(Transform& target, float to, float duration) {
  return OnTransform(target, AxisMove(target, 1, true, to, duration));
}

Tween Tweens::LocalMoveZ(Transform& target, float to, float duration) {
  return OnTransform(target, AxisMove(target, 2, true, to, duration));
}

Tween Tweens::Scale(Transform& target, const Vector3& to, float duration) {
  return OnTransform(target, TransformValue(target, LocalScale, PutLocalScale, to, duration));
}

Tween Tweens::Scale(Transform& target, float uniform, float duration) {
  return Scale(target, Vector3(uniform), duration);
}

Tween Tweens::Rotate(Transform& target, const Vector3& eulerDegrees, float duration) {
  // The angles become one quaternion, so full turns are lost: 370 degrees about one axis ends like
  // 10, and 360 from no rotation shows no turn.
  return Rotate(target, math::Euler(eulerDegrees), duration);
}

Tween Tweens::Rotate(Transform& target, const Quaternion& to, float duration) {
  return OnTransform(target, TransformValue(target, Rotation, PutRotation, to, duration));
}

Tween Tweens::LocalRotate(Transform& target, const Vector3& eulerDegrees, float duration) {
  return LocalRotate(target, math::Euler(eulerDegrees), duration);
}

Tween Tweens::LocalRotate(Transform& target, const Quaternion& to, float duration) {
  return OnTransform(target, TransformValue(target, LocalRotation, PutLocalRotation, to, duration));
}

Tween Tweens::ShakePosition(Transform& target, float duration, float strength, int vibrato, float randomness,
                            bool snapping, bool fadeOut, ShakeRandomness mode) {
  return ShakePosition(target, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut, mode);
}

Tween Tweens::ShakePosition(Transform& target, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
  return ShakePosition(target,
                       ShakeSettings{duration, strength, vibrato, randomness, snapping, fadeOut, mode});
}

Tween Tweens::ShakePosition(Transform& target, const ShakeSettings& settings) {
  return Launch(std::make_shared<ShakeTween>(target, settings));
}

Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
  // The getter returns the fixed `from`; with SetRelative, 2 and 3 therefore end at 5. No target
  // is set, so the tween can outlive objects that `onValue` captures unless the caller adds
  // SetTarget or kills it.
  return Launch(std::make_shared<ValueTween<float>>([from] { return from; },
                                                    [onValue = std::move(onValue)](const float& value) {
                                                      if (onValue) onValue(value);
                                                    },
                                                    to, duration));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> call, TweenClock clock) {
  auto tween = std::make_shared<IntervalTween>(delay);
  tween->SetClock(clock);
  // A later OnStepComplete on the handle replaces this call, while OnComplete leaves it alone. A
  // delay of 2 with three loops calls it at 2, 4 and 6 seconds.
  tween->onStepComplete = std::move(call);
  return Launch(std::move(tween));
}

engine::Sequence Tweens::Sequence() {
  auto sequence = std::make_shared<SequenceCore>();
  manager().Add(sequence);
  // Qualified because inside Tweens the plain name Sequence means this method.
  return engine::Sequence(std::move(sequence));
}

}  // namespace engine
