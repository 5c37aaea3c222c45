/*
 * Bursts a body into boxes that fly in a private Bullet dynamics world, apart from the engine's
 * own physics world. A burst measures the visible parts, hides the body, copies nearby static
 * colliders in as ground, then spawns one scene object and one rigid body per cell. Each fixed
 * step drops stale ground, simulates, writes the poses back to the scene objects, ages them and
 * destroys those past their lifetime. Bullet holds plain pointers to the bodies, so each body must
 * be removed from the world before the entry owning it goes.
 */
#include "platform/physics/fracture_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/loop/random.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"
#include "platform/physics/fracture_bounds.h"
#include "platform/physics/fragment.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

using physics::ToBt;
using physics::ToGlm;

namespace {
constexpr int kFragmentGroup = 1 << 0;
constexpr int kGroundGroup = 1 << 1;
constexpr float kGravity = -9.81f;
constexpr float kCellFill = 0.92f;  // fragments are a little smaller than their cells, so none start touching
constexpr float kGroundDepth = 50.0f;  // how far below the burst ground is looked for
// Keeps tiny fragments dynamic and stable in weight; Bullet treats a mass of zero as a static
// body.
constexpr float kMinFragmentMass = 0.05f;
// A fragment lying this still for this long is let sleep (Bullet would wait two seconds, most of a
// fragment's life); a sleeping fragment costs the simulation nothing until something knocks it.
constexpr float kRestSpeed = 0.15f;
// Both rest limits lie below Bullet's default sleeping thresholds (0.8 and 1.0), so Bullet does
// not reset the raised deactivation time of a body that passes them.
constexpr float kRestSpin = 0.3f;
constexpr float kRestSeconds = 0.25f;
}  // namespace

// The body points at the shape without owning it. Members are destroyed in reverse order, so
// `body` must stay declared after `shape`.
struct FractureWorld::Flying {
  Ref<Fragment> fragment;
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btRigidBody> body;
  float restSeconds = 0;  // how long it has lain (nearly) still
};

// A static copy of one collider, placed once when borrowed. Sharing the shape keeps it alive even
// if the collider rebuilds its own or goes away; `serial` tells whether the collider is still in
// the same stay in the physics world.
struct FractureWorld::Ground {
  Ref<Collider> collider;
  uint64_t serial;
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
};

// The dynamics world keeps plain pointers to the other four objects, so they must be built before
// it and outlive it. The members' declaration order in the class decides that, not the order of
// this list.
FractureWorld::FractureWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
  world_->setGravity(btVector3(0, kGravity, 0));
}

FractureWorld::~FractureWorld() {
  for (auto& flying : flying_) world_->removeRigidBody(flying->body.get());
  for (auto& ground : ground_) world_->removeRigidBody(ground->body.get());
}

FractureWorld& FractureWorld::Current() {
  return Engine::Current().System<FractureWorld>();
}

// The order matters: transforms are synced first so that the placements copied for ground are
// current, and the parts are read before Hide() turns off what makes them visible.
std::vector<Fragment*> FractureWorld::Burst(GameObject& body, const FractureOptions& options) {
  if (PhysicsWorld* physics = Engine::Current().FindSystem<PhysicsWorld>()) physics->SyncTransforms();
  std::vector<fracture::Part> parts = fracture::VisibleParts(body);
  Bounds bounds = fracture::BoundsOf(parts);
  // A count of 0 or less still gives a request for one cell, and 1000 is cut to 216.
  std::vector<Bounds> cells =
      fracture::Cells(bounds, std::clamp(options.fragmentCount, 1, FractureOptions::kMaxFragments));
  Hide(body, options);
  DropLeftGround();
  BorrowGround(bounds, body);
  std::vector<Fragment*> spawned;
  spawned.reserve(cells.size());
  for (const Bounds& cell : cells)
    spawned.push_back(&Spawn(body, cell, bounds.center(), fracture::ColorAt(parts, cell.center()), options));
  return spawned;
}

void FractureWorld::Hide(GameObject& body, const FractureOptions& options) {
  if (options.hideByDeactivating) {
    body.SetActive(false);
    return;
  }
  for (Renderer* renderer : body.GetComponentsInChildren<Renderer>(true)) renderer->SetEnabled(false);
}

// A collider that was disabled and enabled again has a new serial, so its old copy goes here and
// BorrowGround() can take it afresh.
void FractureWorld::DropLeftGround() {
  std::erase_if(ground_, [&](const auto& ground) {
    Collider* collider = ground->collider.get();
    if (collider && collider->serial() == ground->serial) return false;
    world_->removeRigidBody(ground->body.get());
    return true;
  });
}

void FractureWorld::BorrowGround(const Bounds& area, const GameObject& body) {
  PhysicsWorld* physics = Engine::Current().FindSystem<PhysicsWorld>();
  if (!physics) return;
  // Everything within reach of the burst's bounds, and far below it.
  float reach = std::max(area.extents().x, area.extents().z) + 20.0f;
  Vector3 center = area.center();
  // With horizontal extents of 2 and 1 the reach is 22. An area from y = 0 to y = 6 is then
  // searched from y = -50 to y = 28.
  Vector3 min(center.x - reach, area.min.y - kGroundDepth, center.z - reach);
  Vector3 max(center.x + reach, area.max.y + reach, center.z + reach);
  for (Collider* collider : physics->colliders()) {
    // Ground copies do not follow their collider, so moving ones are left out. Colliders below the
    // body are skipped because fragments start inside them; this matters when only the renderers
    // were hidden and the colliders are still in the world.
    if (collider->movesAsBody() || collider->actsAsTrigger() ||
        collider->transform().IsChildOf(body.transform()))
      continue;
    Bounds b = collider->bounds();
    if (b.max.x < min.x || b.max.y < min.y || b.max.z < min.z || b.min.x > max.x || b.min.y > max.y ||
        b.min.z > max.z)
      continue;
    uint64_t serial = collider->serial();
    // Bursts that overlap in time share ground; a second copy would put two bodies in the same
    // place.
    if (std::any_of(ground_.begin(), ground_.end(), [&](const auto& g) { return g->serial == serial; }))
      continue;
    auto ground = std::make_unique<Ground>();
    ground->collider = collider;
    ground->serial = serial;
    ground->shape = collider->bulletShape();
    // Mass 0 makes the body static. Without a motion state, its placement comes from the start
    // transform below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ground->shape.get());
    info.m_friction = 0.8f;
    info.m_startWorldTransform = collider->bulletObject()->getWorldTransform();
    ground->body = std::make_unique<btRigidBody>(info);
    world_->addRigidBody(ground->body.get(), kGroundGroup, kFragmentGroup);
    ground_.push_back(std::move(ground));
  }
}

Fragment& FractureWorld::Spawn(const GameObject& body, const Bounds& cell, const Vector3& burstCenter,
                               const Color& color, const FractureOptions& options) {
  Vector3 size = cell.size() * kCellFill;
  Vector3 position = cell.center();
  GameObject& object = Engine::Current().scene().CreateGameObject(body.name + " fragment");
  object.layer = body.layer;
  object.transform().SetPosition(position);
  object.transform().SetLocalScale(size);
  auto& renderer = object.AddComponent<MeshRenderer>();
  renderer.mesh = "box";
  renderer.material.color = color;
  auto& fragment = object.AddComponent<Fragment>();
  fragment.size = size;
  fragment.color = color;
  fragment.lifetime = options.lifetime;
  fragment.fadeTime = options.fadeTime;

  auto flying = std::make_unique<Flying>();
  flying->fragment = &fragment;
  // Bullet takes half extents, while the object's scale above is the full size.
  flying->shape = std::make_unique<btBoxShape>(ToBt(size * 0.5f));
  // A quarter of the thinnest side keeps the margin inside the box: 0.1 thick gives 0.025, and
  // from 0.16 up the cap of 0.04 holds.
  flying->shape->setMargin(std::min(0.04f, std::min({size.x, size.y, size.z}) * 0.25f));
  // Mass equals volume: a 0.5 cube weighs 0.125, while a 0.2 cube (0.008) is raised to 0.05.
  float mass = std::max(kMinFragmentMass, size.x * size.y * size.z);
  btVector3 inertia;
  // With inertia left at zero, contacts could not set the fragment turning.
  flying->shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, flying->shape.get(), inertia);
  info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), ToBt(position));
  info.m_friction = 0.8f;
  info.m_restitution = 0.1f;
  info.m_linearDamping = 0.05f;
  info.m_angularDamping = 0.2f;
  flying->body = std::make_unique<btRigidBody>(info);

  Vector3 outward = position - burstCenter;
  // A cell in the middle of the grid can sit on the burst centre, where normalizing a zero vector
  // would give NaN; it gets a random direction instead.
  outward = glm::length(outward) > 1e-4f ? glm::normalize(outward) : Random::onUnitSphere();
  // With the default options this is 2.4 to 4 units per second outward plus 2.1 to 3 upward.
  Vector3 velocity = outward * options.force * Random::Range(0.6f, 1.0f) +
                     Vector3(0, options.upwardForce * Random::Range(0.7f, 1.0f), 0);
  flying->body->setLinearVelocity(ToBt(velocity));
  flying->body->setAngularVelocity(ToBt(Random::insideUnitSphere() * options.spin));
  world_->addRigidBody(flying->body.get(), kFragmentGroup, kFragmentGroup | kGroundGroup);
  // Each entry has its own heap allocation, so the pointers Bullet holds stay valid when the
  // vector grows.
  flying_.push_back(std::move(flying));
  return fragment;
}

// Matches by address and does nothing for a fragment that is no longer listed, such as an expired
// one whose entry OnFixedStep() has already erased.
void FractureWorld::Release(Fragment& fragment) {
  auto found = std::find_if(flying_.begin(), flying_.end(),
                            [&](const auto& flying) { return flying->fragment.rawUnchecked() == &fragment; });
  if (found == flying_.end()) return;
  world_->removeRigidBody((*found)->body.get());
  flying_.erase(found);
}

void FractureWorld::LetRestingSleep(float fixedDeltaTime) {
  for (auto& flying : flying_) {
    btRigidBody& body = *flying->body;
    if (!body.isActive()) continue;
    bool still = body.getLinearVelocity().length2() < kRestSpeed * kRestSpeed &&
                 body.getAngularVelocity().length2() < kRestSpin * kRestSpin;
    // One step of faster movement starts the count again. At 0.02 seconds a step, 13 still steps
    // in a row (0.26) reach the limit.
    flying->restSeconds = still ? flying->restSeconds + fixedDeltaTime : 0;
    // Past Bullet's own deactivation time the body asks to sleep; its island sleeps once all of it asks.
    if (flying->restSeconds >= kRestSeconds) body.setDeactivationTime(gDeactivationTime + 1);
  }
}

void FractureWorld::OnFixedStep(float fixedDeltaTime) {
  if (flying_.empty()) {
    // Nothing flies: give the borrowed ground back, it may have moved by the next burst.
    for (auto& ground : ground_) world_->removeRigidBody(ground->body.get());
    ground_.clear();
    return;
  }
  DropLeftGround();
  // Nothing in the game reads where fragments are: unwatched, they need not fly.
  const bool motion = Engine::Current().watched();
  if (motion) {
    // With the substep equal to the elapsed time, Bullet runs one whole step and carries no
    // remainder over.
    world_->stepSimulation(fixedDeltaTime, 1, fixedDeltaTime);
    LetRestingSleep(fixedDeltaTime);
  }
  std::vector<Fragment*> expired;
  for (auto& flying : flying_) {
    Fragment* fragment = flying->fragment.get();
    if (!fragment) continue;
    if (motion) {
      const btTransform& placed = flying->body->getWorldTransform();
      fragment->transform().SetPositionAndRotation(ToGlm(placed.getOrigin()), ToGlm(placed.getRotation()));
    }
    // Age advances even when unwatched, so fragments expire after the same time whether or not
    // they fly.
    fragment->age += fixedDeltaTime;
    // Only the visible object shrinks; the Bullet box keeps its full size.
    fragment->transform().SetLocalScale(fragment->size * fragment->FadeScale());
    // Destruction waits until the loops are done, since a Release() during them would erase from
    // the list being walked.
    if (fragment->age >= fragment->lifetime) expired.push_back(fragment);
  }
  // Drops entries whose fragment is already gone as well as those that expired in this step.
  std::erase_if(flying_, [&](const auto& flying) {
    Fragment* fragment = flying->fragment.get();
    if (fragment && std::find(expired.begin(), expired.end(), fragment) == expired.end()) return false;
    world_->removeRigidBody(flying->body.get());
    return true;
  });
  for (Fragment* fragment : expired) fragment->gameObject().scene().Destroy(fragment->gameObject());
}

std::vector<Fragment*> Fracture::Burst(GameObject& body, const FractureOptions& options) {
  return FractureWorld::Current().Burst(body, options);
}

}  // namespace engine
