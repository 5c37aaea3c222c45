#include "app/body_overlaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/nav/nav_crowd_obstacle.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace app {
namespace {

struct Body {
  const engine::GameObject* object;
  engine::Vector3 feet;
  float radius;
  float height;
  bool agent;
};

std::vector<Body> Bodies(const engine::Scene& scene) {
  std::vector<Body> bodies;
  for (const engine::Component* component : scene.liveComponents()) {
    if (!component->isActiveAndEnabled()) continue;
    if (const auto* agent = dynamic_cast<const engine::NavMeshAgent*>(component)) {
      const engine::Vector3 feet = agent->transform().position() - engine::Vector3(0, agent->baseOffset, 0);
      bodies.push_back({&agent->gameObject(), feet, agent->radius, agent->height, true});
    } else if (const auto* obstacle = dynamic_cast<const engine::NavCrowdObstacle*>(component)) {
      bodies.push_back({&obstacle->gameObject(), obstacle->transform().position(), obstacle->radius,
                        obstacle->height, false});
    } else if (const auto* mover = dynamic_cast<const engine::CharacterMover*>(component)) {
      // A mover the agents are not told about still has a body.
      if (!mover->gameObject().GetComponent<engine::NavCrowdObstacle>())
        bodies.push_back(
            {&mover->gameObject(), mover->transform().position(), mover->radius, mover->height, false});
    }
  }
  return bodies;
}

std::string Depth(float metres) {
  char text[32];
  std::snprintf(text, sizeof text, " (%.2f m)", metres);
  return text;
}

// How far two upright bodies sink into each other across (zero when apart, or one above the other).
float Sinking(const Body& a, const Body& b) {
  if (a.feet.y + a.height <= b.feet.y || b.feet.y + b.height <= a.feet.y) return 0;
  const float apart = std::hypot(a.feet.x - b.feet.x, a.feet.z - b.feet.z);
  return std::max(0.0f, a.radius + b.radius - apart);
}

// A solid prop an agent stands in: a sphere its radius less the tolerance, resting that far above its
// feet (so that the ground under it is not touched), meets a static collider not on the agent.
const engine::Collider* PropAround(const Body& body, engine::PhysicsWorld& physics) {
  const float radius = body.radius - BodyOverlaps::kTolerance;
  if (radius <= 0) return nullptr;
  const engine::Vector3 centre = body.feet + engine::Vector3(0, body.radius + BodyOverlaps::kTolerance, 0);
  for (const engine::Collider* collider : physics.OverlapSphere(centre, radius))
    if (!collider->movesAsBody() && !collider->transform().IsChildOf(body.object->transform()))
      return collider;
  return nullptr;
}

// Signed distance across the ground from `p` to a convex outline going counter-clockwise (negative
// inside it).
float SignedDistance(const engine::Vector2& p, const std::array<engine::Vector2, 4>& outline) {
  float nearestEdge = std::numeric_limits<float>::max();
  bool inside = true;
  for (size_t i = 0; i < outline.size(); ++i) {
    const engine::Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const engine::Vector2 edge = b - a;
    const float t = std::clamp(glm::dot(p - a, edge) / std::max(glm::dot(edge, edge), 1e-9f), 0.0f, 1.0f);
    nearestEdge = std::min(nearestEdge, glm::length(p - (a + edge * t)));
    if (edge.x * (p.y - a.y) - edge.y * (p.x - a.x) < 0) inside = false;
  }
  return inside ? -nearestEdge : nearestEdge;
}

// How far an agent reaches into a box the navigation bake carves out (a tree's trunk, a crate), seen
// from above; zero when the box lies wholly above or below the agent.
float ReachInto(const Body& body, const engine::NavMeshSource& source) {
  const glm::mat4 toWorld =
      engine::NavMeshSource::UnitShapeToWorld(source.transform(), source.center, source.size);
  std::array<engine::Vector2, 4> outline;
  float low = std::numeric_limits<float>::max(), high = -low;
  const engine::Vector2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i)
    for (float y : {-0.5f, 0.5f}) {
      const glm::vec4 world = toWorld * glm::vec4(corners[i].x, y, corners[i].y, 1);
      outline[i] = {world.x, world.z};
      low = std::min(low, world.y);
      high = std::max(high, world.y);
    }
  if (high <= body.feet.y + BodyOverlaps::kTolerance || low >= body.feet.y + body.height) return 0;
  const engine::Vector2 e1 = outline[1] - outline[0], e2 = outline[2] - outline[1];
  if (e1.x * e2.y - e1.y * e2.x < 0) std::swap(outline[1], outline[3]);  // counter-clockwise
  return body.radius - SignedDistance({body.feet.x, body.feet.z}, outline);
}

const engine::NavMeshSource* CarvedAround(const Body& body, const engine::Scene& scene) {
  for (const engine::Component* component : scene.liveComponents()) {
    const auto* source = dynamic_cast<const engine::NavMeshSource*>(component);
    if (source && source->isActiveAndEnabled() && source->role == engine::NavMeshSource::Role::Obstacle &&
        source->shape == engine::NavMeshSource::Shape::Box &&
        ReachInto(body, *source) > BodyOverlaps::kTolerance)
      return source;
  }
  return nullptr;
}

}  // namespace

std::vector<BodyOverlap> BodyOverlaps::Find(const engine::Scene& scene, engine::PhysicsWorld& physics) {
  const std::vector<Body> bodies = Bodies(scene);
  std::vector<BodyOverlap> found;
  for (size_t i = 0; i < bodies.size(); ++i) {
    for (size_t j = i + 1; j < bodies.size(); ++j)
      if (const float depth = Sinking(bodies[i], bodies[j]); depth > kTolerance)
        found.push_back(
            {"bodies overlap", bodies[i].object->path() + " and " + bodies[j].object->path() + Depth(depth)});
    if (!bodies[i].agent) continue;
    const engine::GameObject* prop = nullptr;
    if (const engine::Collider* collider = PropAround(bodies[i], physics))
      prop = &collider->gameObject();
    else if (const engine::NavMeshSource* source = CarvedAround(bodies[i], scene))
      prop = &source->gameObject();
    if (prop)
      found.push_back({"inside a prop", bodies[i].object->path() + " in " + prop->path() + " (at " +
                                            engine::math::ToString(bodies[i].feet) + ")"});
  }
  return found;
}

}  // namespace app
