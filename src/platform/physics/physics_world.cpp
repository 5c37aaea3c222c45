/*
 * Mirrors the engine's colliders into a Bullet collision world, passes touching pairs to the
 * trigger contacts and answers ray, sphere and overlap queries. A sync runs each collider through
 * Place, which works out only what changed and reports whether Bullet must drop the object and
 * take it again through Insert. Insert reads the group, layer, shape and transform that Place
 * stored, so Place has to run first. Placements, arrivals and departures raise a counter per
 * layer, and SphereCast relies on those counters to reuse its last answer. The Physics functions
 * at the end forward to the current engine's world.
 */
#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_body.h"
#include "platform/physics/collision_filter.h"
#include "platform/physics/trigger_dispatcher.h"
#include "platform/scene/game_object.h"

namespace engine {

using physics::ColliderBody;

namespace {

// Room for 1,024 contact manifolds and pair algorithms up front; Bullet's default of 4,096 each writes about
// 4 MB at start. A scene that needs more gets them from the heap.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

// Each Bullet object keeps raw pointers to those built before it, so the members' declaration
// order in the class matters: it also makes world_ go before the dispatcher, broadphase and
// configuration it uses.
PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<physics::TriggerDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())) {
  // Static colliders keep their boxes until they move (Place updates them); moving ones are refreshed
  // by every detection pass.
  world_->setForceUpdateAllAabbs(false);
  queries_ = std::make_unique<PhysicsQueries>(*world_);
}

PhysicsWorld::~PhysicsWorld() {
  // Colliders still registered (their scene outlived the engine's clear) simply lose their world.
  for (Collider* collider : colliders_) {
    // The body belongs to the collider and outlives this world. With its world null, a later
    // Remove returns early instead of reaching for a destroyed Bullet world.
    ColliderBody& body = *collider->body_;
    world_->removeCollisionObject(&body.object);
    body.world = nullptr;
    body.serial = 0;
  }
}

PhysicsWorld& PhysicsWorld::Current() {
  return Engine::Current().System<PhysicsWorld>();
}

void PhysicsWorld::OnFixedStep(float) {
  EvaluateContacts();
}

void PhysicsWorld::OnBeforeUpdate() {
  SyncTransforms();
}

// A collider whose transform chain, centre, flags, layer and sizes are as last synced: nothing to do.
// (A collider joining the world has no group yet and is always worked out.)
bool PhysicsWorld::Unchanged(const Collider& collider, const ColliderBody& body) {
  // The tests run left to right: Dims may use the stored scale only because the stamp before it
  // has shown that the transform chain, and so the scale, is the same. Any new input to Place
  // needs a test here too, or changes to it go unnoticed.
  return body.shape && body.group != 0 && collider.transform().WorldChangeStamp() == body.poseStamp &&
         collider.center == body.poseCenter && collider.isTrigger == body.trigger &&
         collider.moving == body.moving && (collider.gameObject().layer & 31) == body.layer &&
         collider.Dims(body.poseScale) == body.dims;
}

// Compares the collider with what its body last stored and renews only the parts that differ. A
// new shape or group makes it return true; a move or a layer change alone is applied in place and
// returns false.
bool PhysicsWorld::Place(Collider& collider) {
  ColliderBody& body = *collider.body_;
  if (Unchanged(collider, body)) return false;
  ++placementsWorkedOut_;
  body.trigger = collider.isTrigger;
  body.moving = collider.moving;
  uint64_t stamp = collider.transform().WorldChangeStamp();
  // Must be worked out before the stored stamp and centre are overwritten below, or every collider
  // would look unmoved.
  bool unmoved = body.shape && stamp == body.poseStamp && collider.center == body.poseCenter;
  physics::WorldPose pose{};
  if (!unmoved) {
    pose = collider.ShapePose();
    body.poseStamp = stamp;
    body.poseCenter = collider.center;
    body.poseScale = pose.scale;
  }
  // For an unmoved collider this uses the scale kept from the last pose, so a changed size is
  // picked up without walking the hierarchy again.
  Collider::ShapeDims dims = collider.Dims(body.poseScale);
  bool reinsert = false;
  if (!body.shape || dims != body.dims) {
    body.shape = collider.BuildShape(dims);
    body.dims = dims;
    body.object.setCollisionShape(body.shape.get());
    reinsert = true;
  }
  int group = physics::GroupOf(collider.actsAsTrigger(), collider.movesAsBody());
  if (group != body.group) {
    body.group = group;
    reinsert = true;
  }
  // Counts against the layer the body had until now; a change of layer is counted separately
  // below.
  if (reinsert) LayerChanged(body.layer);
  int layer = collider.gameObject().layer & 31;
  // Both layers count as changed: going from layer 3 to 5 must void answers for masks that include
  // 3, where the collider vanished, and for those that include 5, where it appeared.
  if (layer != body.layer) {
    LayerChanged(body.layer);
    LayerChanged(layer);
    body.layer = layer;
    // There is no proxy while Add is placing a collider that Bullet does not hold yet; Insert then
    // passes the layer itself.
    if (btBroadphaseProxy* proxy = body.object.getBroadphaseHandle())
      proxy->m_collisionFilterGroup = physics::WithLayer(body.group, layer);
  }
  // The pose was not computed in this case and still holds its defaults, so going on would move
  // the collider to the origin.
  if (unmoved) return reinsert;
  btTransform placement = physics::ToBt(pose.position, pose.rotation);
  // The stamp can change while the resulting placement is the same; then the layer's counter stays
  // and remembered casts remain valid.
  if (!(placement == body.object.getWorldTransform())) {
    LayerChanged(body.layer);
    body.object.setWorldTransform(placement);
    // A box refresh is needed only for an object that stays in Bullet as it is, since
    // addCollisionObject computes the box from the new transform anyway. Without it a moved static
    // collider would keep its old box, because detection passes skip sleeping objects.
    if (!reinsert && body.world) world_->updateSingleAabb(&body.object);
  }
  return reinsert;
}

void PhysicsWorld::Insert(ColliderBody& body) {
  bool moving = body.group == physics::kMovingSolid || body.group == physics::kMovingTrigger;
  bool trigger = body.group == physics::kStaticTrigger || body.group == physics::kMovingTrigger;
  int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.object.setCollisionFlags(flags);
  // Bullet skips pairs in which neither side is active: static colliders sleep, moving ones never do.
  body.object.forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world_->addCollisionObject(&body.object, physics::WithLayer(body.group, body.layer),
                             physics::MaskOf(body.group));
  ++insertsSinceOptimize_;
}

// Does nothing for a collider already in a world. The body is made once and reused when the
// collider leaves and joins again, so its shape can be kept.
void PhysicsWorld::Add(Collider& collider) {
  if (collider.inWorld()) return;
  if (!collider.body_) collider.body_ = std::make_unique<ColliderBody>();
  ColliderBody& body = *collider.body_;
  body.object.setUserPointer(&collider);
  // Group 0 makes Unchanged fail, so Place runs in full even if a returning collider looks just as
  // it did when it left.
  body.group = 0;
  Place(collider);
  Insert(body);
  body.world = this;
  // Serials start at 1 and only rise, which leaves 0 to mean out of the world. A collider that
  // rejoins gets a new one and so comes after those already present.
  body.serial = nextSerial_++;
  body.index = colliders_.size();
  colliders_.push_back(&collider);
  ++membership_;
  LayerChanged(body.layer);
}

void PhysicsWorld::Remove(Collider& collider) {
  if (!collider.body_ || collider.body_->world != this) return;
  ColliderBody& body = *collider.body_;
  // Read before it is reset below, because the contacts are still filed under the old serial.
  uint64_t serial = body.serial;
  world_->removeCollisionObject(&body.object);
  // Fills the gap with the last collider instead of shifting the rest: removing A from A, B, C
  // leaves C, B, and C's index becomes 0. If the collider is itself the last, it is written over
  // itself and then popped.
  Collider* last = colliders_.back();
  colliders_[body.index] = last;
  last->body_->index = body.index;
  colliders_.pop_back();
  ++membership_;
  // Uses the layer as last synced, since that is where queries found the collider. It also keeps
  // SphereCast from returning a remembered hit that points to the departed collider.
  LayerChanged(body.layer);
  body.world = nullptr;
  body.serial = 0;
  // Comes last because it delivers ends to game code, which should find the list, the counters and
  // the body already settled.
  contacts_.OnColliderLeaving(collider, serial);
}

void PhysicsWorld::SyncCollider(Collider& collider) {
  if (!collider.inWorld() || collider.body_->world != this) return;
  // Only Bullet's entry is renewed. Serial, index and membership stay, and the contacts are not
  // told, so a change of shape does not by itself end a contact.
  if (Place(collider)) {
    ColliderBody& body = *collider.body_;
    world_->removeCollisionObject(&body.object);
    Insert(body);
  }
}

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  // Trees grown one insertion at a time answer queries slowly; rebuild them after many arrivals.
  if (insertsSinceOptimize_ > 32) {
    broadphase_->optimize();
    insertsSinceOptimize_ = 0;
  }
}

void PhysicsWorld::ClearContactPoints() {
  // Points kept from earlier steps are only estimates; each step judges contact afresh.
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i)
    dispatcher_->getManifoldByIndexInternal(i)->clearManifold();
}

// Gathers convex pairs from the dispatcher's own list and the others from Bullet's manifolds. The
// result is a separate list, so hooks that add or remove colliders during delivery do not disturb
// it.
std::vector<TriggerContacts::Touch> PhysicsWorld::TouchingPairs() {
  std::vector<TriggerContacts::Touch> touching;
  auto note = [&](const btCollisionObject* first, const btCollisionObject* second) {
    auto* a = static_cast<Collider*>(first->getUserPointer());
    auto* b = static_cast<Collider*>(second->getUserPointer());
    if (a->transform().IsChildOf(b->transform()) || b->transform().IsChildOf(a->transform())) return;
    touching.push_back({a, b});
  };
  for (const auto& [a, b] : dispatcher_->convexOverlaps()) note(a, b);
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
    bool touches = false;
    // Bullet also keeps points for shapes that are merely close: a point at distance 0.01 does not
    // count, one at 0 or -0.01 does.
    for (int p = 0; p < manifold->getNumContacts() && !touches; ++p)
      touches = manifold->getContactPoint(p).getDistance() <= 0;
    if (touches) note(manifold->getBody0(), manifold->getBody1());
  }
  return touching;
}

void PhysicsWorld::EvaluateContacts() {
  // Hooks delivered by Update may call back into this method; the nested call returns at once.
  // Reset clears the flag on every way out, exceptions included.
  if (evaluating_) return;
  evaluating_ = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{evaluating_};
  SyncTransforms();
  ClearContactPoints();
  world_->performDiscreteCollisionDetection();
  contacts_.Update(TouchingPairs());
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask) const {
  return queries_->Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask) const {
  return queries_->RaycastAll(origin, direction, maxDistance, layerMask);
}

// The counters only grow, so an equal sum for the same mask means that none of its layers changed.
// Sums for different masks say nothing about each other, which is why SphereCast compares the mask
// as well.
uint64_t PhysicsWorld::GenerationOf(int layerMask) const {
  uint64_t sum = 0;
  for (int layer = 0; layer < 32; ++layer)
    if (static_cast<uint32_t>(layerMask) & (1u << layer)) sum += layerGenerations_[layer];
  return sum;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius,
                                                   const Vector3& direction, float maxDistance,
                                                   int layerMask) const {
  // A character probing the ground asks again from where it stood last: while nothing on the asked
  // layers was placed, added or removed since, the answer is the one already found.
  const uint64_t generation = GenerationOf(layerMask);
  // There is a single entry, so callers that alternate between different casts recompute each
  // time. Misses are remembered too, as an empty hit. The memo is written from a const method
  // without a lock, so calls must not overlap across threads.
  SphereCastMemo& memo = sphereCastMemo_;
  if (memo.valid && memo.generation == generation && memo.origin == origin && memo.radius == radius &&
      memo.direction == direction && memo.maxDistance == maxDistance && memo.layerMask == layerMask)
    return memo.hit;
  memo = {true,        origin,
          radius,      direction,
          maxDistance, layerMask,
          generation,  queries_->SphereCast(origin, radius, direction, maxDistance, layerMask)};
  return memo.hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  return queries_->OverlapSphere(center, radius, layerMask);
}

// Keeps one list per distinct sequence of tags; the same tags in another order get their own
// entry. The returned reference should be used at once, since a later call may refill the list or
// move the entries.
const std::vector<const btCollisionObject*>& PhysicsWorld::CollidersTagged(
    std::initializer_list<std::string_view> tags) {
  auto sameTags = [&](const TaggedColliders& entry) {
    return std::equal(entry.tags.begin(), entry.tags.end(), tags.begin(), tags.end());
  };
  auto found = std::find_if(tagged_.begin(), tagged_.end(), sameTags);
  if (found == tagged_.end()) {
    TaggedColliders entry;
    for (std::string_view tag : tags) entry.tags.emplace_back(tag);
    tagged_.push_back(std::move(entry));
    // push_back may move the entries, so the earlier iterator cannot be used. A new entry's zero
    // frame and membership match only while no collider has ever joined, when an empty list is
    // right.
    found = tagged_.end() - 1;
  }
  // Tags may change at any time, so the list is gathered again each frame (and when colliders come or go).
  uint64_t frame = Engine::Current().clock().frameCount;
  if (found->frame != frame || found->membership != membership_) {
    found->objects.clear();
    for (Collider* collider : colliders_) {
      const std::string& tag = collider->gameObject().tag;
      if (std::find(found->tags.begin(), found->tags.end(), tag) != found->tags.end())
        found->objects.push_back(&collider->body_->object);
    }
    found->frame = frame;
    found->membership = membership_;
  }
  return found->objects;
}

std::vector<Collider*> PhysicsWorld::OverlapSphereTagged(const Vector3& center, float radius,
                                                         std::initializer_list<std::string_view> tags) {
  return queries_->OverlapSphereAmong(center, radius, CollidersTagged(tags));
}

// Physics

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask) {
  return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask);
}

// On a miss `hit` keeps whatever the caller had in it, so check the return value before reading
// it.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  std::optional<RaycastHit> found = Raycast(origin, direction, maxDistance, layerMask);
  if (found) hit = *found;
  return found.has_value();
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask) {
  return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, int layerMask) {
  return PhysicsWorld::Current().SphereCast(origin, radius, direction, maxDistance, layerMask);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask) {
  std::optional<RaycastHit> found = SphereCast(origin, radius, direction, maxDistance, layerMask);
  if (found) hit = *found;
  return found.has_value();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask);
}

void Physics::SyncTransforms() {
  PhysicsWorld::Current().SyncTransforms();
}

// Needs a hit that came from a successful query; a default-made RaycastHit has a null collider.
Transform& RaycastHit::transform() const {
  return collider->transform();
}

}  // namespace engine
