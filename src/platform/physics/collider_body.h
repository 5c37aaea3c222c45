#pragma once
// What the physics world keeps for one collider: its Bullet object and shape, the placement and sizes
// last handed to Bullet, and its place in the world.
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <memory>

#include "platform/physics/collider.h"

namespace engine::physics {

struct ColliderBody {
  btCollisionObject object;
  std::shared_ptr<btCollisionShape> shape;
  Collider::ShapeDims dims{};
  int group = 0;
  int layer = 0;        // the object's layer as last synced, kept in the broadphase group's high bits
  uint64_t serial = 0;  // 0 while outside a world
  size_t index = 0;     // place in the world's list
  PhysicsWorld* world = nullptr;
  // What the placement was made from: the transform chain's change stamp, the centre and the scale.
  // While stamp and centre stay, the placement stands and is not worked out again.
  uint64_t poseStamp = 0;
  Vector3 poseCenter{0};
  Vector3 poseScale{1};
  // The collider's flags as last synced (its group follows from them).
  bool trigger = false;
  bool moving = false;
};

}  // namespace engine::physics
