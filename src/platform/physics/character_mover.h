#pragma once
// The character controller: an upright capsule (`radius`, `height` from end to end, around `center`,
// which by default puts the object's origin at its feet) moved only by Move().
//
// Move(motion) sweeps the capsule against solid colliders (never triggers, never colliders on the
// mover's own object or below it) and slides along what it meets, so it cannot pass through a wall
// however far one call moves it. It keeps `skinWidth` away from surfaces. Walking (a motion with no
// upward part) first lifts by `stepOffset`, so that ledges up to that height are climbed, and then
// settles down again; surfaces steeper than `slopeLimit` degrees are walls. The mover is a moving
// collider: it takes part in trigger contacts, and queries see it. It has no gravity of its own.
#include "platform/physics/collider.h"

class btConvexShape;

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
  return a = a | b;
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

class CharacterMover : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  float skinWidth = 0.08f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;

  CharacterMover();

  // Moves by `motion` (world units) as far as the colliders allow; does nothing while the mover is
  // not in the world (disabled or inactive).
  CollisionFlags Move(const Vector3& motion);
  // Touching ground below at the end of the last Move.
  bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }

  physics::WorldPose ShapePose() const override;
  ShapeDims Dims(const Vector3& scale) const override;
  std::shared_ptr<btCollisionShape> BuildShape(const ShapeDims& dims) const override;

 protected:
  bool IsMover() const override { return true; }

 private:
  Vector3 MoveFrom(const Vector3& start, const Vector3& motion, bool allowStep, CollisionFlags& flags,
                   bool& steppedOntoSteep);
  Vector3 Depenetrate(Vector3 position);
  // Whether the mover may stand where a downward sweep touched: on a walkable surface, or on the
  // edge of one (a rounded capsule meets ledge edges at a slant).
  bool CanStandOn(const Vector3& point, const Vector3& normal);
  // Walking, surfaces touched above `stepTop` are walls whatever their slope (ledge edges).
  Vector3 Slide(Vector3 position, Vector3 motion, bool walking, float stepTop, CollisionFlags& flags);
  float cosSlopeLimit() const;

  CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace engine
