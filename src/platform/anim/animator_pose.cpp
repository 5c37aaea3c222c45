/*
 * Computes procedural poses from a motion and a phase, and blends them. Of fills the few channels
 * a motion uses, Lerp mixes all channels of two poses, and Overlay lays one pose over another but
 * touches only the channels that ChannelsOf lists for the motion. Nothing is remembered between
 * calls, so the same motion and phase give the same pose.
 */
#include "platform/anim/animator_pose.h"

#include <cmath>

#include "platform/core/math.h"

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * 3.14159265358979323846;

// A sine over the cycle: phase 0.25 gives 1, and with 4 waves per cycle the same phase is already
// back at 0.
float Wave(double phase, double cyclesPerState = 1) {
  return static_cast<float>(std::sin(kTwoPi * phase * cyclesPerState));
}
// The absolute value makes two upward bumps per cycle, one for each swing of the limbs, and never
// dips below 0.
float Bounce(double phase) {
  return std::fabs(Wave(phase));
}

// The working arm over one cycle: raised during the first 40 %, brought down to the strike at 50 %,
// back to rest by the end.
float AttackCurve(double phase) {
  // Only the fraction counts, so the stroke repeats each cycle: phase 2.45 gives t = 0.45 and an
  // angle of 110 - 65 = 45. The pieces meet at 110 (t = 0.4) and -20 (t = 0.5), so the arm does
  // not jump.
  const double t = phase - std::floor(phase);
  if (t < 0.4) return static_cast<float>(110.0 * (t / 0.4));
  if (t < 0.5) return static_cast<float>(110.0 - 130.0 * ((t - 0.4) / 0.1));
  return static_cast<float>(-20.0 + 20.0 * ((t - 0.5) / 0.5));
}

// One bit per pose field, so that a motion's channels can be combined with |.
enum Channel : unsigned {
  kBob = 1u << 0,
  kLean = 1u << 1,
  kShake = 1u << 2,
  kLimbs = 1u << 3,
  kAttack = 1u << 4,
  kCry = 1u << 5,
  kAngry = 1u << 6,
  kSurprise = 1u << 7,
  kCheer = 1u << 8,
};

// Names the channels a motion takes over in Overlay. Attack claims just the arm, so the legs go on
// walking underneath. The last group also lists channels that Of leaves at their default, so Still
// on an upper layer calms a limb swing below it. A new motion needs a case here and in Of.
unsigned ChannelsOf(AnimatorMotion motion) {
  switch (motion) {
    case AnimatorMotion::Attack:
      return kAttack;
    case AnimatorMotion::Cry:
      return kCry | kBob;
    case AnimatorMotion::Angry:
      return kAngry | kShake;
    case AnimatorMotion::Surprised:
      return kSurprise | kBob;
    case AnimatorMotion::Excited:
      return kCheer | kBob;
    case AnimatorMotion::Still:
    case AnimatorMotion::Idle:
    case AnimatorMotion::Walk:
    case AnimatorMotion::Run:
      return kBob | kLean | kShake | kLimbs;
  }
  return 0;
}

}  // namespace

AnimatorPose AnimatorPose::Of(AnimatorMotion motion, double phase) {
  AnimatorPose pose;
  switch (motion) {
    case AnimatorMotion::Still:
      break;
    case AnimatorMotion::Idle:
      pose.bob = 0.03f * Wave(phase);
      break;
    case AnimatorMotion::Walk:
      pose.limbSwing = 30.0f * Wave(phase);
      pose.bob = 0.05f * Bounce(phase);
      break;
    case AnimatorMotion::Run:
      pose.limbSwing = 55.0f * Wave(phase);
      pose.bob = 0.12f * Bounce(phase);
      pose.lean = 12.0f;
      break;
    case AnimatorMotion::Attack:
      pose.attackSwing = AttackCurve(phase);
      break;
    case AnimatorMotion::Cry:
      pose.cry = 1;
      pose.bob = 0.02f * Wave(phase, 4);
      break;
    case AnimatorMotion::Angry:
      pose.angry = 1;
      pose.shake = 0.04f * Wave(phase, 3);
      break;
    case AnimatorMotion::Surprised:
      pose.surprise = 1;
      // Halving the phase turns the two bumps per cycle into one.
      pose.bob = 0.1f * Bounce(phase * 0.5);
      break;
    case AnimatorMotion::Excited:
      pose.cheer = 1;
      pose.bob = 0.25f * Bounce(phase);
      break;
  }
  return pose;
}

// `t` is not clamped here; a caller has to keep it within 0..1. A field added to the pose must be
// mixed here as well, or blended poses lose it.
AnimatorPose AnimatorPose::Lerp(const AnimatorPose& a, const AnimatorPose& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  AnimatorPose out;
  out.bob = mix(a.bob, b.bob);
  out.lean = mix(a.lean, b.lean);
  out.shake = mix(a.shake, b.shake);
  out.limbSwing = mix(a.limbSwing, b.limbSwing);
  out.attackSwing = mix(a.attackSwing, b.attackSwing);
  out.cry = mix(a.cry, b.cry);
  out.angry = mix(a.angry, b.angry);
  out.surprise = mix(a.surprise, b.surprise);
  out.cheer = mix(a.cheer, b.cheer);
  return out;
}

// Starts from a copy of the base and replaces only the motion's channels. Attack over Walk at
// weight 0.5, with arm angles 0 and 110, gives 55 and leaves the walk's limb swing and bob as they
// were.
AnimatorPose AnimatorPose::Overlay(const AnimatorPose& base, const AnimatorPose& over, AnimatorMotion motion,
                                   float weight) {
  const AnimatorPose mixed = Lerp(base, over, math::Clamp01(weight));
  const unsigned channels = ChannelsOf(motion);
  AnimatorPose out = base;
  if (channels & kBob) out.bob = mixed.bob;
  if (channels & kLean) out.lean = mixed.lean;
  if (channels & kShake) out.shake = mixed.shake;
  if (channels & kLimbs) out.limbSwing = mixed.limbSwing;
  if (channels & kAttack) out.attackSwing = mixed.attackSwing;
  if (channels & kCry) out.cry = mixed.cry;
  if (channels & kAngry) out.angry = mixed.angry;
  if (channels & kSurprise) out.surprise = mixed.surprise;
  if (channels & kCheer) out.cheer = mixed.cheer;
  return out;
}

}  // namespace engine
