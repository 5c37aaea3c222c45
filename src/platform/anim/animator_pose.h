#pragma once
// The procedural pose of an animated figure as plain numbers, for the renderer to draw: a body that
// bobs, leans and shakes, limbs that swing, a working arm, and the crying, angry, surprised and
// cheering expressions, each 0 (off) to 1 (full).
#include "platform/anim/animator_controller.h"

namespace engine {

struct AnimatorPose {
  float bob = 0;          // lift of the body, world units
  float lean = 0;         // forward lean of the body, degrees
  float shake = 0;        // sideways offset of the body, world units
  float limbSwing = 0;    // arms and legs swing, degrees (left arm and right leg forward when positive)
  float attackSwing = 0;  // the working arm's raise, degrees (0 at rest, about 110 raised, below 0 struck)
  float cry = 0;
  float angry = 0;
  float surprise = 0;
  float cheer = 0;

  // The pose of `motion` at `phase` (cycles since the state started; the fraction is the cycle point).
  static AnimatorPose Of(AnimatorMotion motion, double phase);
  // a + (b - a) × t on every channel.
  static AnimatorPose Lerp(const AnimatorPose& a, const AnimatorPose& b, float t);
  // Blends the channels that `motion` drives from `over` into `base` by `weight`; other channels stay.
  static AnimatorPose Overlay(const AnimatorPose& base, const AnimatorPose& over, AnimatorMotion motion,
                              float weight);
};

}  // namespace engine
