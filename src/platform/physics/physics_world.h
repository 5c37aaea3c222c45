#pragma once
// The physics of one engine: a Bullet collision world holding every collider in the scene.
//
// Each fixed step (before the components' FixedUpdate) it moves the colliders to where their
// transforms are, finds the pairs that touch and delivers trigger contacts (see TriggerContacts for
// the order). Before Update it moves the colliders again, so that queries made from Update see what
// FixedUpdate and the last frame's late work did. Code that moves objects and queries at once in the
// same phase calls SyncTransforms() in between.
//
// Queries see colliders, and their objects' layers, as of the last sync.
//
// Only real contact counts (Bullet manifold points at distance 0 or less, not broadphase boxes), and
// colliders on one object or on an object and its descendants never touch each other.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/engine_system.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/trigger_contacts.h"

class btCollisionWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
struct btDbvtBroadphase;
class btCollisionObject;

namespace engine {

class Collider;
namespace physics {
struct ColliderBody;
class TriggerDispatcher;
}  // namespace physics

class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the running engine, created on first use.
  static PhysicsWorld& Current();

  void OnFixedStep(float fixedDeltaTime) override;
  void OnBeforeUpdate() override;
  int order() const override { return -100; }

  void SyncTransforms();
  void SyncCollider(Collider& collider);
  // What each fixed step does: sync, find touching pairs, deliver begin, persist and end.
  void EvaluateContacts();

  std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                    float maxDistance = kInfiniteDistance,
                                    int layerMask = LayerMask::kEverything) const;
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                     float maxDistance = kInfiniteDistance,
                                     int layerMask = LayerMask::kEverything) const;
  std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                       float maxDistance = kInfiniteDistance,
                                       int layerMask = LayerMask::kEverything) const;
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                       int layerMask = LayerMask::kEverything);
  // What OverlapSphere (every layer) would list, among colliders on objects with one of `tags` only:
  // for the many small things that look for one collector (loose pick-ups seeking the player). The
  // tagged colliders are gathered once per frame and each query tests only those.
  std::vector<Collider*> OverlapSphereTagged(const Vector3& center, float radius,
                                             std::initializer_list<std::string_view> tags);

  // Colliders in the world, in no particular order.
  const std::vector<Collider*>& colliders() const { return colliders_; }
  const TriggerContacts& contacts() const { return contacts_; }
  // Syncs that found something changed about a collider (placement, sizes, flags or layer) and worked
  // it out again; a collider left alone costs a comparison per sync and is not counted.
  long long placementsWorkedOut() const { return placementsWorkedOut_; }
  PhysicsQueries& queries() { return *queries_; }
  btCollisionWorld& bulletWorld() { return *world_; }

 private:
  friend class Collider;
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // Brings shape, group and placement up to date; true when Bullet must take the object anew.
  bool Place(Collider& collider);
  static bool Unchanged(const Collider& collider, const physics::ColliderBody& body);
  void Insert(physics::ColliderBody& body);
  void ClearContactPoints();
  std::vector<TriggerContacts::Touch> TouchingPairs();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<physics::TriggerDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;
  std::unique_ptr<PhysicsQueries> queries_;
  std::vector<Collider*> colliders_;
  TriggerContacts contacts_;
  struct TaggedColliders {
    std::vector<std::string> tags;
    std::vector<const btCollisionObject*> objects;
    uint64_t frame = 0;
    uint64_t membership = 0;
  };
  const std::vector<const btCollisionObject*>& CollidersTagged(std::initializer_list<std::string_view> tags);
  std::vector<TaggedColliders> tagged_;
  uint64_t membership_ = 0;  // counts colliders coming and going
  uint64_t nextSerial_ = 1;
  int insertsSinceOptimize_ = 0;
  long long placementsWorkedOut_ = 0;
  bool evaluating_ = false;
  // Counts placements, arrivals and departures of colliders per layer; a query's answer stands while
  // the sum over its layers stays.
  void LayerChanged(int layer) { ++layerGenerations_[layer & 31]; }
  uint64_t GenerationOf(int layerMask) const;
  std::array<uint64_t, 32> layerGenerations_{};
  struct SphereCastMemo {
    bool valid = false;
    Vector3 origin{0};
    float radius = 0;
    Vector3 direction{0};
    float maxDistance = 0;
    int layerMask = 0;
    uint64_t generation = 0;
    std::optional<RaycastHit> hit;
  };
  mutable SphereCastMemo sphereCastMemo_;
};

// Queries on the running engine's physics world, for code that holds no world of its own.
class Physics {
 public:
  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = kInfiniteDistance,
                                           int layerMask = LayerMask::kEverything);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfiniteDistance, int layerMask = LayerMask::kEverything);
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfiniteDistance,
                                            int layerMask = LayerMask::kEverything);
  static std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance = kInfiniteDistance,
                                              int layerMask = LayerMask::kEverything);
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfiniteDistance, int layerMask = LayerMask::kEverything);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              int layerMask = LayerMask::kEverything);
  static void SyncTransforms();
};

}  // namespace engine
