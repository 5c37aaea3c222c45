/*
 * Turns the numbers of an animator's pose into local positions and rotations of a figure's parts.
 * Start records how each part rests; after that, LateUpdate builds every placement from that
 * record rather than from the part's current transform, so offsets and angles don't add up from
 * frame to frame. The parts must therefore be set, and stand in their rest pose, when Start runs.
 */
#include "platform/anim/pose_rig.h"

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(PoseRig, fields) {
  fields.Field("animator", &PoseRig::animator)
      .Field("body", &PoseRig::body)
      .Field("head", &PoseRig::head)
      .Field("leftArm", &PoseRig::leftArm)
      .Field("rightArm", &PoseRig::rightArm)
      .Field("leftLeg", &PoseRig::leftLeg)
      .Field("rightLeg", &PoseRig::rightLeg);
}

namespace {
// A template because Rest is private to PoseRig and can't be named here; the member that calls it
// supplies the type. An unset part yields the default rest, which Place never uses.
template <class RestT>
RestT Capture(const Ref<Transform>& part) {
  RestT rest;
  if (const Transform* t = part.get()) {
    rest.position = t->localPosition();
    rest.rotation = t->localRotation();
  }
  return rest;
}
}  // namespace

void PoseRig::Start() {
  if (!animator) animator.Reset(gameObject().GetComponent<Animator>());
  body_ = Capture<Rest>(body);
  head_ = Capture<Rest>(head);
  leftArm_ = Capture<Rest>(leftArm);
  rightArm_ = Capture<Rest>(rightArm);
  leftLeg_ = Capture<Rest>(leftLeg);
  rightLeg_ = Capture<Rest>(rightLeg);
  captured_ = true;
}

// The turn is multiplied on the right of the rest rotation, so its angles count about the part's
// own resting axes.
void PoseRig::Place(const Ref<Transform>& part, Rest& rest, const Vector3& offset, const Vector3& euler) {
  Transform* t = part.get();
  if (!t) return;
  t->SetLocalPosition(rest.position + offset);
  // The turned flag covers the first call: with angles of 0 they already equal the initial euler,
  // and the part would get the identity turn instead of its rest rotation.
  if (!rest.turned || euler != rest.euler) {
    rest.turn = rest.rotation * math::Euler(euler);
    rest.euler = euler;
    rest.turned = true;
  }
  t->SetLocalRotation(rest.turn);
}

void PoseRig::LateUpdate() {
  const Animator* source = animator.get();
  // Parts carry only what is drawn: a run nobody watches leaves them at rest.
  if (!captured_ || !source || !Engine::Current().watched()) return;
  const AnimatorPose& p = source->pose();
  // Arms: about x a positive angle swings the arm back, a negative one forward and up; about z they
  // spread outward.
  const float armsUp = -100 * p.cry - 165 * p.surprise;
  const float spread = 25 * p.angry + 150 * p.cheer;
  Place(body, body_, {p.shake, p.bob, 0}, {p.lean, 0, 0});
  Place(head, head_, {0, 0, 0}, {25 * p.cry - 10 * p.surprise, 0, 0});
  Place(leftArm, leftArm_, {0, 0, 0}, {-p.limbSwing + armsUp, 0, -spread});
  // With limbSwing 30 the left arm turns to -30 (forward) and this one to 30 (back). An
  // attackSwing of 110 alone gives -110, which lifts the arm forward and up.
  Place(rightArm, rightArm_, {0, 0, 0}, {p.limbSwing + armsUp - p.attackSwing, 0, spread});
  Place(leftLeg, leftLeg_, {0, p.bob, 0}, {p.limbSwing, 0, 0});
  Place(rightLeg, rightLeg_, {0, p.bob, 0}, {-p.limbSwing, 0, 0});
}

}  // namespace engine
