/*
 * Sorts each pair from the broadphase by shape. Two convex shapes get a plain overlap test whose
 * hits gather in convexOverlaps_, while a pair with a concave shape goes to Bullet's default near
 * callback and leaves its result in a manifold. Whoever reads the outcome of a dispatch therefore
 * has to look in both places.
 */
#include "platform/physics/trigger_dispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace engine::physics {

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
  setNearCallback(&TriggerDispatcher::NearCallback);
}

void TriggerDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                  const btDispatcherInfo& info, btDispatcher* dispatcher) {
  // The base dispatch below runs NearCallback for the pairs, which appends to this list, so hits
  // of the previous dispatch have to go first.
  convexOverlaps_.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
}

bool TriggerDispatcher::ConvexOverlap(const btCollisionObject& a, const btCollisionObject& b) {
  const auto* shapeA = static_cast<const btConvexShape*>(a.getCollisionShape());
  const auto* shapeB = static_cast<const btConvexShape*>(b.getCollisionShape());
  const btTransform& placeA = a.getWorldTransform();
  const btTransform& placeB = b.getWorldTransform();
  btGjkEpaSolver2::sResults result;
  // GJK runs on the shapes' cores; the margins (a sphere's whole radius) are added back here.
  btVector3 guess = placeB.getOrigin() - placeA.getOrigin();
  // GJK needs a direction to start from, and coinciding centres give none; any axis will do.
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  if (!btGjkEpaSolver2::Distance(shapeA, placeA, shapeB, placeB, guess, result))
    return true;  // the cores intersect (or coincide so closely that GJK cannot tell them apart)
  // Two spheres of radius 0.5 with centres 1 apart have points as cores: distance 1 against
  // margins of 0.5 + 0.5, so they count as touching.
  return result.distance <= shapeA->getMargin() + shapeB->getMargin();
}

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (!a->getCollisionShape()->isConvex() || !b->getCollisionShape()->isConvex()) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!dispatcher.needsCollision(a, b)) return;
  // The downcast holds because only this class's constructor installs this private callback.
  if (ConvexOverlap(*a, *b)) static_cast<TriggerDispatcher&>(dispatcher).convexOverlaps_.emplace_back(a, b);
}

}  // namespace engine::physics
