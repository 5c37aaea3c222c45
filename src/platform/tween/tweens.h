#pragma once
// Creating tweens. Every tween starts playing at once on the engine's TweenManager, on the game clock,
// with the default ease (OutQuad; sequences Linear), unless told otherwise through its handle.
// Transform tweens are tied to their transform: they stop silently when its object is destroyed, and
// Kill(transform) ends them.
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/scene/transform.h"
#include "platform/tween/sequence.h"
#include "platform/tween/shake_path.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/value_tween.h"

namespace engine {

class Tweens {
 public:
  // World position.
  static Tween Move(Transform& target, const Vector3& to, float duration);
  static Tween MoveX(Transform& target, float to, float duration);
  static Tween MoveY(Transform& target, float to, float duration);
  static Tween MoveZ(Transform& target, float to, float duration);
  // Position within the parent.
  static Tween LocalMove(Transform& target, const Vector3& to, float duration);
  static Tween LocalMoveX(Transform& target, float to, float duration);
  static Tween LocalMoveY(Transform& target, float to, float duration);
  static Tween LocalMoveZ(Transform& target, float to, float duration);
  // Local scale.
  static Tween Scale(Transform& target, const Vector3& to, float duration);
  static Tween Scale(Transform& target, float uniform, float duration);
  // World rotation, turning the shortest way; euler angles in degrees.
  static Tween Rotate(Transform& target, const Vector3& eulerDegrees, float duration);
  static Tween Rotate(Transform& target, const Quaternion& to, float duration);
  static Tween LocalRotate(Transform& target, const Vector3& eulerDegrees, float duration);
  static Tween LocalRotate(Transform& target, const Quaternion& to, float duration);
  // Shakes the local position and ends exactly where it started.
  static Tween ShakePosition(Transform& target, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true,
                             ShakeRandomness mode = ShakeRandomness::Full);
  static Tween ShakePosition(Transform& target, float duration, const Vector3& strength, int vibrato = 10,
                             float randomness = 90, bool snapping = false, bool fadeOut = true,
                             ShakeRandomness mode = ShakeRandomness::Full);
  static Tween ShakePosition(Transform& target, const ShakeSettings& settings);

  // Any value through a getter and a setter; the getter is read once, when the tween starts.
  template <class T>
  static Tween To(std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(const T&)>> setter, const T& to, float duration) {
    return Launch(std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), to, duration));
  }
  // A number from `from` to `to`, handed to `onValue` on every update.
  static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

  // Calls `call` after `delay` seconds, by default of real time (it still fires at time scale 0).
  // The call is the tween's step-complete callback: it repeats with SetLoops.
  static Tween DelayedCall(float delay, std::function<void()> call, TweenClock clock = TweenClock::Real);

  static engine::Sequence Sequence();

  // Ends the tweens tied to `target` (see SetTarget); returns how many.
  template <class T>
  static int Kill(const T& target, bool complete = false) {
    static_assert(!std::is_pointer_v<T>, "pass the object, not a pointer to it");
    return manager().KillTweensOf(&target, complete);
  }
  template <class T>
  static bool IsTweening(const T& target) {
    static_assert(!std::is_pointer_v<T>, "pass the object, not a pointer to it");
    return manager().IsTweening(&target);
  }
  static int KillAll(bool complete = false) { return manager().KillAll(complete); }

  // The manager of the current engine.
  static TweenManager& manager();

 private:
  static Tween Launch(std::shared_ptr<TweenCore> tween);
  static Tween OnTransform(Transform& target, std::shared_ptr<TweenCore> tween);
};

}  // namespace engine
