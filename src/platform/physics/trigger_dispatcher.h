#pragma once
// The trigger world's narrow phase. Every pair the broadphase forms there involves a trigger, so all
// that matters is whether the two shapes overlap, never how deep or where. Two convex shapes are
// judged by GJK alone (no penetration depth, no contact manifold); pairs with a concave shape (a
// triangle mesh, a compound) still go through Bullet's contact algorithms and their manifolds.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physics {

class TriggerDispatcher : public btCollisionDispatcher {
 public:
  explicit TriggerDispatcher(btCollisionConfiguration* configuration);

  // Convex pairs found overlapping by the last dispatch, in the pair cache's order.
  const std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>>& convexOverlaps() const {
    return convexOverlaps_;
  }
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

  // Whether two convex shapes at their placements overlap, touching included.
  static bool ConvexOverlap(const btCollisionObject& a, const btCollisionObject& b);

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> convexOverlaps_;
};

}  // namespace engine::physics
