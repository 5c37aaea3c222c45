#include "platform/physics/character_mover.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_convert.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(CharacterMover, fields) {
  using namespace fieldchecks;
  fields.Field("center", &CharacterMover::center)
      .Field("radius", &CharacterMover::radius, AtLeast(0))
      .Field("height", &CharacterMover::height, AtLeast(0))
      .Field("skinWidth", &CharacterMover::skinWidth, AtLeast(0))
      .Field("stepOffset", &CharacterMover::stepOffset, AtLeast(0))
      .Field("slopeLimit", &CharacterMover::slopeLimit, Between(0, 180));
}

namespace {
constexpr int kMaxSlides = 4;
constexpr int kMaxDepenetrations = 4;
constexpr float kTiny = 1e-5f;
const Vector3 kUp{0, 1, 0};
}  // namespace

CharacterMover::CharacterMover() {
  center = {0, 1, 0};
}

physics::WorldPose CharacterMover::ShapePose() const {
  physics::WorldPose pose = physics::PoseOf(transform());
  pose.position = pose.TransformPoint(center);
  pose.rotation = Quaternion(1, 0, 0, 0);  // the capsule stays upright whichever way the object faces
  return pose;
}

Collider::ShapeDims CharacterMover::Dims(const Vector3& scale) const {
  return CapsuleCollider::CapsuleDims(radius, height, 1, scale);
}

std::shared_ptr<btCollisionShape> CharacterMover::BuildShape(const ShapeDims& dims) const {
  return CapsuleCollider::BuildCapsule(dims);
}

float CharacterMover::cosSlopeLimit() const {
  return std::cos(slopeLimit * math::kDeg2Rad);
}

CollisionFlags CharacterMover::Move(const Vector3& motion) {
  flags_ = CollisionFlags::None;
  PhysicsWorld* physicsWorld = world();
  if (!physicsWorld) return flags_;
  physicsWorld->SyncCollider(*this);
  Vector3 start = ShapePose().position;
  Vector3 from = Depenetrate(start);

  CollisionFlags flags = CollisionFlags::None;
  bool steppedOntoSteep = false;
  Vector3 end = MoveFrom(from, motion, true, flags, steppedOntoSteep);
  if (steppedOntoSteep) {
    // A lift that only put the capsule on a slope it may not walk, or higher than its step offset, is
    // taken back.
    flags = CollisionFlags::None;
    end = MoveFrom(from, motion, false, flags, steppedOntoSteep);
  }
  flags_ = flags;
  transform().SetPosition(transform().position() + (end - start));
  physicsWorld->SyncCollider(*this);
  return flags_;
}

Vector3 CharacterMover::MoveFrom(const Vector3& start, const Vector3& motion, bool allowStep,
                                 CollisionFlags& flags, bool& steppedOntoSteep) {
  PhysicsQueries& queries = world()->queries();
  const auto& shape = static_cast<const btConvexShape&>(*bulletShape());
  Vector3 horizontal(motion.x, 0, motion.z);
  bool walking = motion.y <= 0 && glm::length(horizontal) > kTiny;
  float lift = allowStep && walking ? stepOffset : 0;
  float rise = std::max(motion.y, 0.0f);
  Vector3 position = start;
  steppedOntoSteep = false;

  // Up: the requested rise plus the step lift, stopped by ceilings.
  float up = rise + lift;
  float lifted = 0;
  if (up > kTiny) {
    float travelled = up;
    float reach = up + skinWidth;
    if (auto hit = queries.Sweep(shape, position, position + kUp * reach, transform())) {
      travelled = std::clamp(hit->fraction * reach - skinWidth, 0.0f, up);
      if (rise > 0) flags |= CollisionFlags::Above;
    }
    position += kUp * travelled;
    lifted = std::max(0.0f, travelled - rise);
  }

  // Across: slide along walls.
  float stepTop = start.y - Dims(physics::PoseOf(transform()).scale)[1] * 0.5f + stepOffset + kTiny;
  position = Slide(position, horizontal, true, stepTop, flags);

  // Down: the requested drop plus the lift, with a short probe below so that standing still on the
  // ground still counts as grounded.
  float down = lifted + std::max(-motion.y, 0.0f);
  float probe = down + 2 * skinWidth + kTiny;
  auto hit = queries.Sweep(shape, position, position - kUp * probe, transform());
  if (hit && hit->fraction * probe <= down + 1.5f * skinWidth + kTiny) {
    float drop = std::clamp(hit->fraction * probe - skinWidth, 0.0f, down);
    position -= kUp * drop;
    flags |= CollisionFlags::Below;
    bool walkable = CanStandOn(hit->point, hit->normal);
    // A lift may only put the mover on walkable ground no higher than its step offset.
    if (lifted > 0 && position.y > start.y + kTiny && (!walkable || hit->point.y > stepTop))
      steppedOntoSteep = true;
    if (!walkable) {
      // Falling onto a steep slope: the rest of the fall slides down along it.
      Vector3 rest = -kUp * (down - drop);
      Vector3 along = rest - hit->normal * glm::dot(rest, hit->normal);
      if (motion.y < 0) position = Slide(position, along, false, 0, flags);
    }
  } else {
    position -= kUp * down;
  }
  return position;
}

Vector3 CharacterMover::Slide(Vector3 position, Vector3 motion, bool walking, float stepTop,
                              CollisionFlags& flags) {
  PhysicsQueries& queries = world()->queries();
  const auto& shape = static_cast<const btConvexShape&>(*bulletShape());
  Vector3 remaining = motion;
  Vector3 lastPlane(0);
  for (int i = 0; i < kMaxSlides; ++i) {
    float length = glm::length(remaining);
    if (length < kTiny) break;
    Vector3 direction = remaining / length;
    // Looking a skin further than the motion keeps the mover a skin away from what it meets.
    float reach = length + skinWidth;
    auto hit = queries.Sweep(shape, position, position + direction * reach, transform());
    if (!hit) {
      position += remaining;
      break;
    }
    // Back off so that the gap along the surface's normal is a skin.
    float facing = std::max(-glm::dot(hit->normal, direction), 0.2f);
    float advance = std::clamp(hit->fraction * reach - skinWidth / facing, 0.0f, length);
    position += direction * advance;
    bool walkable = hit->normal.y >= cosSlopeLimit() && (!walking || hit->point.y <= stepTop);
    flags |= walkable ? CollisionFlags::Below : CollisionFlags::Sides;
    // Walking, a wall counts as upright, so that the mover slides along it rather than up it.
    Vector3 plane = hit->normal;
    Vector3 flat(plane.x, 0, plane.z);
    if (walking && !walkable && glm::length(flat) > 1e-3f) plane = glm::normalize(flat);
    Vector3 rest = direction * (length - advance);
    Vector3 slid = rest - plane * glm::dot(rest, plane);
    if (glm::length(lastPlane) > 0 && glm::dot(slid, lastPlane) < 0) {
      // Into a corner: follow the crease between both surfaces, or stop.
      Vector3 crease = glm::cross(lastPlane, plane);
      slid = glm::length(crease) > 1e-4f ? glm::normalize(crease) * glm::dot(rest, glm::normalize(crease))
                                         : Vector3(0);
    }
    lastPlane = plane;
    remaining = slid;
  }
  return position;
}

bool CharacterMover::CanStandOn(const Vector3& point, const Vector3& normal) {
  if (normal.y >= cosSlopeLimit()) return true;
  Vector3 inward(-normal.x, 0, -normal.z);
  if (glm::length(inward) < 1e-4f) return false;
  // Look straight down just inside the touched point: an edge has flat ground there.
  Vector3 from = point + glm::normalize(inward) * 0.02f + kUp * 0.05f;
  auto ground = world()->queries().RaycastExcept(from, -kUp, 0.1f, transform());
  return ground && ground->normal.y >= cosSlopeLimit();
}

Vector3 CharacterMover::Depenetrate(Vector3 position) {
  btCollisionObject& object = *mutableBulletObject();
  const btTransform placed = object.getWorldTransform();
  PhysicsQueries& queries = world()->queries();
  for (int i = 0; i < kMaxDepenetrations; ++i) {
    object.setWorldTransform(btTransform(btQuaternion::getIdentity(), physics::ToBt(position)));
    std::vector<PhysicsQueries::Penetration> found = queries.Penetrations(object, transform());
    auto deepest = std::max_element(found.begin(), found.end(),
                                    [](const auto& a, const auto& b) { return a.depth < b.depth; });
    if (deepest == found.end() || deepest->depth < 1e-4f) break;
    position += deepest->normal * (deepest->depth + 1e-3f);
  }
  object.setWorldTransform(placed);  // the broadphase still holds this placement
  return position;
}

}  // namespace engine
