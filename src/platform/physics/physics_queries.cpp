/*
 * Answers spatial questions by handing Bullet a callback that filters colliders, then turning what
 * the callback gathered into engine types. Rays and sweeps go through the world's own tests;
 * sphere overlaps first gather candidates by their broadphase boxes and then measure the exact
 * distance to the ones left. Filtering happens before a shape is tested, so a skipped collider
 * can't hide one behind it. Answers rest on the boxes held in the broadphase, so a moved collider
 * must have its box updated before a query. The overlap methods share scratch lists and a probe
 * sphere held by the object, so two of them must not run on the same instance at once.
 */
#include "platform/physics/physics_queries.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_filter.h"
#include "platform/scene/game_object.h"

namespace engine {

using physics::ToBt;
using physics::ToGlm;

namespace {

// Length used when the caller gives no finite distance. Hit distances are a fraction times this
// length, so a larger value costs precision: a hit at 10 units is a fraction of only 0.0001 here.
constexpr float kFarRay = 1e5f;
constexpr float kFarSweep = 1e4f;

// The user pointer is a plain void pointer, so the world's objects must have had a Collider*
// stored there; a pointer to another type would be misread without any error.
Collider* ColliderOf(const btCollisionObject* object) {
  return static_cast<Collider*>(object->getUserPointer());
}
Collider* ColliderOf(const btBroadphaseProxy* proxy) {
  return ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Reads the layer back from the broadphase group, so the collider itself need not be touched for
// this test.
bool LayerAllowed(const btBroadphaseProxy* proxy, int layerMask) {
  return LayerMask::Includes(layerMask, physics::LayerOfGroup(proxy->m_collisionFilterGroup));
}

// A null owner excludes nothing. Otherwise the proxy's object must carry a collider, since its
// transform is read without a check.
bool OnOwner(const btBroadphaseProxy* proxy, const Transform* owner) {
  return owner && ColliderOf(proxy)->transform().IsChildOf(*owner);
}

// How far a cast may go: an infinite distance becomes a long finite one, a negative one nothing.
float Reach(float maxDistance, float far) {
  // The far value only replaces a distance that is not finite; it is no upper limit. With a far of
  // 1e5, a request for 2e5 still reaches 2e5, and -3 becomes 0, which callers treat as no hit.
  return std::isfinite(maxDistance) ? std::max(0.0f, maxDistance) : far;
}

// Returns a unit normal that never points along the cast: for direction (0, 0, 1), a normal of (0,
// 0, 2) becomes (0, 0, -1). A zero normal stays zero, because dividing by its length would give
// NaN.
Vector3 FacingCaster(Vector3 normal, const Vector3& direction) {
  float length = glm::length(normal);
  if (length > 0) normal /= length;
  return glm::dot(normal, direction) > 0 ? -normal : normal;
}

// A template because Bullet's ray, sweep and contact callbacks have no common base holding these
// two fields. The base needsCollision() then passes only proxies in a solid group whose own mask
// accepts the query group, which is what keeps triggers out.
template <class Base>
void QueryFilter(Base& callback) {
  callback.m_collisionFilterGroup = physics::kQuery;
  callback.m_collisionFilterMask = physics::kSolidGroups;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, int mask)
      : ClosestRayResultCallback(from, to), layerMask(mask) {
    QueryFilter(*this);
  }
  // The base test must stay in the condition: it applies the groups set by QueryFilter, while the
  // layer test alone would let triggers through.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) && LayerAllowed(proxy, layerMask);
  }
  int layerMask;
};

// Holds the owner by pointer, so the transform must outlive the ray test.
struct ClosestRayExcept : btCollisionWorld::ClosestRayResultCallback {
  ClosestRayExcept(const btVector3& from, const btVector3& to, const Transform& owner)
      : ClosestRayResultCallback(from, to), owner(&owner) {
    QueryFilter(*this);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestRayResultCallback::needsCollision(proxy) && !OnOwner(proxy, owner);
  }
  const Transform* owner;
};

// Every collider the ray meets, once each at its nearest hit.
struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& from, const btVector3& to, int mask) : from(from), to(to), layerMask(mask) {
    QueryFilter(*this);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return RayResultCallback::needsCollision(proxy) && LayerAllowed(proxy, layerMask);
  }
  // A collider made of many faces can report several hits in one ray, in no promised order. With
  // fractions 0.6 and then 0.3 for one object, the second replaces the first; a later 0.5 is
  // dropped.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const btCollisionObject* object = result.m_collisionObject;
    // Hits may come with a normal in the object's space, which has to be rotated into world space
    // before it is stored.
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    auto found = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.object == object; });
    if (found == hits.end())
      hits.push_back({object, result.m_hitFraction, normal});
    else if (result.m_hitFraction < found->fraction)
      *found = {object, result.m_hitFraction, normal};
    m_collisionObject = object;
    // Returning the untouched fraction (1) keeps the ray at full length. Returning the hit's
    // fraction would shorten it, and colliders farther away would never be reported.
    return m_closestHitFraction;
  }
  struct Hit {
    const btCollisionObject* object;
    btScalar fraction;
    btVector3 normal;
  };
  btVector3 from, to;
  int layerMask;
  std::vector<Hit> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, int mask)
      : ClosestConvexResultCallback(from, to), layerMask(mask) {
    QueryFilter(*this);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestConvexResultCallback::needsCollision(proxy) && LayerAllowed(proxy, layerMask);
  }
  int layerMask;
};

// The mover's sweep: skips its own colliders and surfaces it slides along or leaves.
struct MoverSweep : btCollisionWorld::ClosestConvexResultCallback {
  // The motion is normalized, so the two points must differ; Sweep turns away shorter moves before
  // it builds this.
  MoverSweep(const btVector3& from, const btVector3& to, const Transform& owner)
      : ClosestConvexResultCallback(from, to), owner(&owner), motion((to - from).normalized()) {
    QueryFilter(*this);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ClosestConvexResultCallback::needsCollision(proxy) && !OnOwner(proxy, owner);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    btVector3 normal = normalInWorldSpace ? result.m_hitNormalLocal
                                          : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                result.m_hitNormalLocal;
    // Only surfaces that oppose the motion block it. Moving along (0.6, -0.8, 0), a floor with
    // normal (0, 1, 0) gives -0.8 and counts; moving along (1, 0, 0), the same floor gives 0 and
    // is skipped, so a mover resting on it isn't stopped. The closest fraction is returned
    // unchanged so that a real obstacle farther on is still found.
    if (normal.dot(motion) > -1e-4f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
  }
  const Transform* owner;
  btVector3 motion;
};

// Gathers one entry per penetrating contact point, so one collider can appear several times with
// different normals and depths.
struct PenetrationCollector : btCollisionWorld::ContactResultCallback {
  PenetrationCollector(const btCollisionObject& self, const Transform& owner) : self(&self), owner(&owner) {
    QueryFilter(*this);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return ContactResultCallback::needsCollision(proxy) && !OnOwner(proxy, owner);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Bullet's distance is negative when shapes sink into each other: -0.05 is stored below as a
    // depth of 0.05. Shapes that merely touch, at 0, are left out.
    if (point.getDistance() >= 0) return 0;
    // The normal points from the second object to the first.
    btVector3 normal = wrap0->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
    found.push_back({ToGlm(normal), -point.getDistance()});
    return 0;
  }
  const btCollisionObject* self;
  const Transform* owner;
  std::vector<PhysicsQueries::Penetration> found;
};

// Keeps the most negative distance among the contact points. The separate flag is needed because a
// touch at exactly 0 leaves the depth at 0, the same as no contact at all.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0) {
      touching = true;
      deepest = std::min(deepest, point.getDistance());
    }
    return 0;
  }
  bool touching = false;
  btScalar deepest = 0;
};

// Solid colliders whose broadphase box the sphere reaches.
struct SphereCandidates : btBroadphaseAabbCallback {
  SphereCandidates(const btVector3& center, float radius, int mask,
                   std::vector<const btCollisionObject*>& out)
      : center(center), radiusSquared(radius * radius), layerMask(mask), out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    // Bullet's tree walk and box test do not apply a callback's group filter, so non-solid proxies
    // have to be dropped here.
    if (!(proxy->m_collisionFilterGroup & physics::kSolidGroups)) return true;
    // Clamping the centre to the box gives the box's nearest point, or the centre itself when it
    // is inside. For a box from 0 to 1 on each axis and a centre at (3, 0.5, 0.5), that is (1,
    // 0.5, 0.5) with a squared distance of 4, so a radius of 2 still keeps it.
    btVector3 nearest = center;
    nearest.setMax(proxy->m_aabbMin);
    nearest.setMin(proxy->m_aabbMax);
    if ((nearest - center).length2() > radiusSquared) return true;
    if (!LayerAllowed(proxy, layerMask)) return true;
    out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  btVector3 center;
  btScalar radiusSquared;
  int layerMask;
  // Refers to the caller's list, which this only appends to; the caller clears it beforehand.
  std::vector<const btCollisionObject*>& out;
};

// Hands the leaves of Bullet's broadphase trees to the candidate filter.
struct LeafVisitor : btDbvt::ICollide {
  explicit LeafVisitor(SphereCandidates& gather) : gather(gather) {}
  void Process(const btDbvtNode* leaf) override {
    gather.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
  SphereCandidates& gather;
};

}  // namespace

PhysicsQueries::PhysicsQueries(btCollisionWorld& world)
    : world_(world),
      unusedManifold_(std::make_unique<btPersistentManifold>()),
      probeSphere_(std::make_unique<btSphereShape>(1.0f)),
      probe_(std::make_unique<btCollisionObject>()),
      treeStack_(std::make_unique<btAlignedObjectArray<const btDbvtNode*>>()) {
  // Bullet's sphere-box distance lives on its collision algorithm; one instance serves every query.
  btCollisionAlgorithmConstructionInfo info(world.getDispatcher(), 1);
  // The manifold must not be null: without one, the algorithm's constructor would ask the
  // dispatcher about the two object wrappers, which are null here. It is passed in, so the
  // algorithm doesn't own it.
  sphereBox_ =
      std::make_unique<btSphereBoxCollisionAlgorithm>(unusedManifold_.get(), info, nullptr, nullptr, false);
  // The probe is never added to the world, so no query can find it. Its radius and position are
  // set just before use.
  probe_->setCollisionShape(probeSphere_.get());
}

// Defined here, where the Bullet types are complete; the header only declares them, and the
// unique_ptr members need the full types to delete them.
PhysicsQueries::~PhysicsQueries() = default;

std::optional<RaycastHit> PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction,
                                                  float maxDistance, int layerMask) const {
  // Normalizing a zero direction would give NaN, so it counts as no hit.
  if (glm::length(direction) <= 0) return std::nullopt;
  Vector3 dir = glm::normalize(direction);
  float reach = Reach(maxDistance, kFarRay);
  if (reach <= 0) return std::nullopt;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  ClosestRay callback(from, to, layerMask);
  world_.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  return RaycastHit{ToGlm(callback.m_hitPointWorld), FacingCaster(ToGlm(callback.m_hitNormalWorld), dir),
                    callback.m_closestHitFraction * reach, ColliderOf(callback.m_collisionObject)};
}

// Uses its arguments as they come: the direction must not be zero, and maxDistance must be finite
// and positive.
std::optional<RaycastHit> PhysicsQueries::RaycastExcept(const Vector3& origin, const Vector3& direction,
                                                        float maxDistance, const Transform& owner) const {
  Vector3 dir = glm::normalize(direction);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
  ClosestRayExcept callback(from, to, owner);
  world_.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  return RaycastHit{ToGlm(callback.m_hitPointWorld), FacingCaster(ToGlm(callback.m_hitNormalWorld), dir),
                    callback.m_closestHitFraction * maxDistance, ColliderOf(callback.m_collisionObject)};
}

std::vector<RaycastHit> PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                   float maxDistance, int layerMask) const {
  std::vector<RaycastHit> hits;
  if (glm::length(direction) <= 0) return hits;
  Vector3 dir = glm::normalize(direction);
  float reach = Reach(maxDistance, kFarRay);
  if (reach <= 0) return hits;
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  AllRays callback(from, to, layerMask);
  world_.rayTest(from, to, callback);
  // The callback keeps only fractions, so the hit point is worked out from the distance: a
  // fraction of 0.25 over a reach of 40 lies 10 units along the ray.
  for (const AllRays::Hit& hit : callback.hits) {
    float distance = hit.fraction * reach;
    hits.push_back(
        {origin + dir * distance, FacingCaster(ToGlm(hit.normal), dir), distance, ColliderOf(hit.object)});
  }
  // Hits arrive in the order the broadphase is walked, and std::sort doesn't keep equal elements
  // in order, so the serial is needed to make ties repeatable.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial() < b.collider->serial();
  });
  return hits;
}

// The distance returned is how far the sphere's centre travels, not how far away the hit point is.
// A sphere of radius 0.5 cast straight at a wall 3.5 units away reports about 3. Without a
// positive radius it is a plain ray, which also has the longer default reach.
std::optional<RaycastHit> PhysicsQueries::SphereCast(const Vector3& origin, float radius,
                                                     const Vector3& direction, float maxDistance,
                                                     int layerMask) const {
  if (radius <= 0) return Raycast(origin, direction, maxDistance, layerMask);
  if (glm::length(direction) <= 0) return std::nullopt;
  Vector3 dir = glm::normalize(direction);
  float reach = Reach(maxDistance, kFarSweep);
  if (reach <= 0) return std::nullopt;
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  ClosestSweep callback(from.getOrigin(), to.getOrigin(), layerMask);
  world_.convexSweepTest(&sphere, from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  return RaycastHit{ToGlm(callback.m_hitPointWorld), FacingCaster(ToGlm(callback.m_hitNormalWorld), dir),
                    callback.m_closestHitFraction * reach, ColliderOf(callback.m_hitCollisionObject)};
}

// Picks the cheapest method the shape allows. In each branch the result is zero or negative: the
// gap between the centre and the surface, less the radius.
std::optional<float> PhysicsQueries::SphereDistance(const btCollisionObject& object, const Vector3& center,
                                                    float radius) {
  const btCollisionShape* shape = object.getCollisionShape();
  // Has to come before the convex test, because a box is convex too and would otherwise take the
  // general solver.
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btCollisionObjectWrapper box(nullptr, shape, &object, object.getWorldTransform(), -1, -1);
    btVector3 point, normal;
    btScalar depth = 0;
    if (!sphereBox_->getSphereDistance(&box, point, normal, depth, ToBt(center), radius, 0))
      return std::nullopt;
    return depth;
  }
  if (shape->isConvex()) {
    btGjkEpaSolver2::sResults results;
    btScalar distance = btGjkEpaSolver2::SignedDistance(
        ToBt(center), radius, static_cast<const btConvexShape*>(shape), object.getWorldTransform(), results);
    // The solver returns infinity when it finds no answer, so that case also ends up as no
    // overlap.
    if (distance > 0) return std::nullopt;
    return distance;
  }
  // Shapes that are not convex, such as triangle meshes, have no direct distance function here, so
  // the shared probe takes on the sphere's size and place and is tested against this one object.
  probeSphere_->setUnscaledRadius(radius);
  probe_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  DeepestContact contact;
  // The cast is only there because Bullet's pair test takes non-const objects.
  world_.contactPairTest(probe_.get(), const_cast<btCollisionObject*>(&object), contact);
  if (!contact.touching) return std::nullopt;
  return contact.deepest;
}

std::vector<Collider*> PhysicsQueries::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  std::vector<Collider*> result;
  // Written as a negation so that NaN is refused along with negative values. A radius of 0 is
  // allowed and asks what lies at the point.
  if (!(radius >= 0)) return result;
  candidates_.clear();
  SphereCandidates gather(ToBt(center), radius, layerMask, candidates_);
  btVector3 reach(radius, radius, radius);
  if (auto* trees = dynamic_cast<btDbvtBroadphase*>(world_.getBroadphase())) {
    // Bullet's own tree walk, with a stack kept between queries instead of one allocated per call.
    LeafVisitor visitor(gather);
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(center) - reach, ToBt(center) + reach);
    // The broadphase keeps its proxies in two trees, one for recently moved and one for settled
    // ones, and both must be walked. A proxy is in only one of them, so no collider is gathered
    // twice.
    for (btDbvt& tree : trees->m_sets) tree.collideTVNoStackAlloc(tree.m_root, volume, *treeStack_, visitor);
  } else {
    world_.getBroadphase()->aabbTest(ToBt(center) - reach, ToBt(center) + reach, gather);
  }
  return Touching(candidates_, center, radius);
}

// Goes through the given objects directly instead of the trees, with the same filter and the same
// exact test. An object with no broadphase handle, meaning it is not in a world, is skipped; one
// given twice is listed twice.
std::vector<Collider*> PhysicsQueries::OverlapSphereAmong(
    const Vector3& center, float radius, const std::vector<const btCollisionObject*>& among) {
  if (!(radius >= 0)) return {};
  candidates_.clear();
  SphereCandidates gather(ToBt(center), radius, LayerMask::kEverything, candidates_);
  for (const btCollisionObject* object : among)
    if (const btBroadphaseProxy* proxy = object->getBroadphaseHandle()) gather.process(proxy);
  return Touching(candidates_, center, radius);
}

// The candidates may be the member list, so only found_ is cleared here.
std::vector<Collider*> PhysicsQueries::Touching(const std::vector<const btCollisionObject*>& candidates,
                                                const Vector3& center, float radius) {
  std::vector<Collider*> result;
  found_.clear();
  // Adding the radius back gives the distance from the centre to the surface. With radius 0.5, a
  // centre 0.3 outside gives -0.2 + 0.5 = 0.3, and one 0.2 inside a box gives -0.7 + 0.5 = -0.2,
  // which sorts first.
  for (const btCollisionObject* object : candidates)
    if (std::optional<float> distance = SphereDistance(*object, center, radius))
      found_.push_back({*distance + radius, ColliderOf(object)});
  std::sort(found_.begin(), found_.end(), [](const Found& a, const Found& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->serial() < b.collider->serial();
  });
  result.reserve(found_.size());
  for (const Found& f : found_) result.push_back(f.collider);
  return result;
}

// The fraction is a share of the whole move: 0.25 on a move of 2 units means the shape can travel
// 0.5. The normal needs no flipping, since MoverSweep has already dropped those that don't oppose
// the motion.
std::optional<PhysicsQueries::SweepHit> PhysicsQueries::Sweep(const btConvexShape& shape, const Vector3& from,
                                                              const Vector3& to,
                                                              const Transform& owner) const {
  if (glm::length(to - from) <= 1e-6f) return std::nullopt;
  btTransform start(btQuaternion::getIdentity(), ToBt(from));
  btTransform end(btQuaternion::getIdentity(), ToBt(to));
  MoverSweep callback(start.getOrigin(), end.getOrigin(), owner);
  world_.convexSweepTest(&shape, start, end, callback);
  if (!callback.hasHit()) return std::nullopt;
  Vector3 normal = ToGlm(callback.m_hitNormalWorld);
  if (glm::length(normal) > 0) normal = glm::normalize(normal);
  return SweepHit{callback.m_closestHitFraction, ToGlm(callback.m_hitPointWorld), normal,
                  ColliderOf(callback.m_hitCollisionObject)};
}

// Tests the object where its transform places it now and changes nothing; moving it out is up to
// the caller. Entries are in no particular order.
std::vector<PhysicsQueries::Penetration> PhysicsQueries::Penetrations(btCollisionObject& object,
                                                                      const Transform& owner) {
  PenetrationCollector collector(object, owner);
  world_.contactTest(&object, collector);
  // The list is a member of a local object, so without the move it would be copied on return.
  return std::move(collector.found);
}

}  // namespace engine
