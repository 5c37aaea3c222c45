#pragma once
// Ray casts, sphere casts, sphere overlaps and the mover's sweeps against the solid colliders of one
// Bullet world. Triggers are never seen. A collider that a ray starts inside, or that a cast sphere
// already overlaps at its start, is not reported (meshes are hollow, so their faces still are).
//
// Orders: RaycastAll nearest first; OverlapSphere nearest surface first (negative when the centre is
// inside); ties go to the collider that joined the world first.
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/raycast_hit.h"

class btCollisionWorld;
class btCollisionObject;
class btConvexShape;
class btSphereBoxCollisionAlgorithm;
class btPersistentManifold;
class btSphereShape;
struct btDbvtNode;
template <typename T>
class btAlignedObjectArray;

namespace engine {

class Collider;
class Transform;

class PhysicsQueries {
 public:
  explicit PhysicsQueries(btCollisionWorld& world);
  ~PhysicsQueries();

  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                    int layerMask) const;
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     int layerMask) const;
  std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                       float maxDistance, int layerMask) const;
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask);
  // What OverlapSphere with every layer would list, among the given solid colliders only.
  std::vector<Collider*> OverlapSphereAmong(const Vector3& center, float radius,
                                            const std::vector<const btCollisionObject*>& among);

  // A shape swept from `from` to `to` (both upright); hits facing away from the motion, and colliders
  // on `owner` and below it, are skipped.
  struct SweepHit {
    float fraction = 1;
    Vector3 point{0};
    Vector3 normal{0};
    Collider* collider = nullptr;
  };
  std::optional<SweepHit> Sweep(const btConvexShape& shape, const Vector3& from, const Vector3& to,
                                const Transform& owner) const;
  // A ray against solid colliders other than those on `owner` and below it.
  std::optional<RaycastHit> RaycastExcept(const Vector3& origin, const Vector3& direction, float maxDistance,
                                          const Transform& owner) const;
  // Solid colliders (not on `owner` or below it) that `object` sinks into: direction out and depth.
  struct Penetration {
    Vector3 normal{0};
    float depth = 0;
  };
  std::vector<Penetration> Penetrations(btCollisionObject& object, const Transform& owner);

 private:
  // Signed distance from a sphere's surface to the collider's, or none when they are apart.
  std::optional<float> SphereDistance(const btCollisionObject& object, const Vector3& center, float radius);
  // The candidates that touch the sphere, nearest first.
  std::vector<Collider*> Touching(const std::vector<const btCollisionObject*>& candidates,
                                  const Vector3& center, float radius);

  btCollisionWorld& world_;
  struct Found {
    float distance;
    Collider* collider;
  };
  std::vector<const btCollisionObject*> candidates_;  // kept between queries to spare allocations
  std::vector<Found> found_;
  std::unique_ptr<btPersistentManifold> unusedManifold_;
  std::unique_ptr<btSphereBoxCollisionAlgorithm> sphereBox_;
  std::unique_ptr<btSphereShape> probeSphere_;
  std::unique_ptr<btCollisionObject> probe_;
  std::unique_ptr<btAlignedObjectArray<const btDbvtNode*>> treeStack_;
};

}  // namespace engine
