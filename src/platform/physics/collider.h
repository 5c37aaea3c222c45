#pragma once
// Base of every collider: a shape on its GameObject, offset by `center` in the object's local space and
// sized by the object's scale. Colliders join the physics world when enabled on an active object and
// leave it when disabled, deactivated or destroyed; in between they follow their transform (synced
// every fixed step and before Update, wherever code, tweens or movers put it).
//
// A trigger blocks nothing and is invisible to queries and movers; it reports contacts. A `moving`
// collider is a kinematic body: it is expected to move, and it takes part in trigger contacts with
// static colliders (two static colliders never report a contact).
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/physics/bounds.h"
#include "platform/physics/world_pose.h"
#include "platform/scene/component.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
namespace physics {
struct ColliderBody;
}

class Collider : public Component {
 public:
  Vector3 center{0};
  bool isTrigger = false;
  bool moving = false;

  Collider();
  ~Collider() override;

  void OnEnable() override;
  void OnDisable() override;

  bool CompareTag(std::string_view tag) const;
  // Enabled on an active object, so part of the physics world.
  bool inWorld() const;
  // True for colliders marked `moving` and for movers.
  bool movesAsBody() const { return moving || IsMover(); }
  // Trigger as the physics world sees it (a mover is never one).
  bool actsAsTrigger() const { return isTrigger && !IsMover(); }
  // World box around the shape where the transform puts it now.
  Bounds bounds() const;
  // Number given when the collider joined the world (0 outside it); later joins get higher numbers.
  uint64_t serial() const;

  // Sizes of the shape after the object's scale; a change rebuilds the Bullet shape.
  using ShapeDims = std::array<float, 4>;
  // Where the shape's centre is and how it is turned, with the scale used for its sizes.
  virtual physics::WorldPose ShapePose() const;
  virtual ShapeDims Dims(const Vector3& scale) const = 0;
  virtual std::shared_ptr<btCollisionShape> BuildShape(const ShapeDims& dims) const = 0;

  // The Bullet object while in the world (null outside it).
  const btCollisionObject* bulletObject() const;
  // The Bullet shape as last built (shared with anything that mirrors this collider).
  std::shared_ptr<btCollisionShape> bulletShape() const;

 protected:
  virtual bool IsMover() const { return false; }
  // The world this collider is in (null outside one) and its Bullet object.
  PhysicsWorld* world() const;
  btCollisionObject* mutableBulletObject();

 private:
  friend class PhysicsWorld;
  std::unique_ptr<physics::ColliderBody> body_;
};

}  // namespace engine
