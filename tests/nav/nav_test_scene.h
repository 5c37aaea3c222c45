#pragma once
// A small village floor built in code for the navigation tests: ground, obstacles, agents.
#include <string>

#include "platform/loop/engine.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/game_object.h"

namespace navtest {

using engine::Vector3;

class NavTestScene {
 public:
  NavTestScene() {
    surface = &engine.scene().CreateGameObject("Navigation").AddComponent<engine::NavMeshSurface>();
    surface->buildOnStart = false;
  }

  engine::NavMeshSource& AddSource(const std::string& name, const Vector3& center, const Vector3& size,
                                   engine::NavMeshSource::Role role, engine::NavMeshSource::Shape shape) {
    auto& object = engine.scene().CreateGameObject(name);
    object.transform().SetPosition(center);
    auto& source = object.AddComponent<engine::NavMeshSource>();
    source.role = role;
    source.shape = shape;
    source.size = size;
    return source;
  }
  // A flat ground of `width` by `depth` whose top is at y = 0, centred on `center`.
  engine::NavMeshSource& AddGround(const std::string& name, float width, float depth,
                                   const Vector3& center = Vector3(0)) {
    return AddSource(name, center, {width, 0, depth}, engine::NavMeshSource::Role::Walkable,
                     engine::NavMeshSource::Shape::Plane);
  }
  // A box standing on the ground: its footprint centred on (x, z), `height` tall.
  engine::NavMeshSource& AddObstacle(const std::string& name, float x, float z, float width, float depth,
                                     float height = 2) {
    return AddSource(name, {x, height / 2, z}, {width, height, depth}, engine::NavMeshSource::Role::Obstacle,
                     engine::NavMeshSource::Shape::Box);
  }
  engine::NavMeshAgent& AddAgent(const std::string& name, const Vector3& position) {
    auto& object = engine.scene().CreateGameObject(name);
    object.transform().SetPosition(position);
    return object.AddComponent<engine::NavMeshAgent>();
  }
  bool Bake() { return surface->BuildNavMesh(); }

  // Runs frames of 1/60 s until `done` holds or `seconds` have passed; returns whether it held.
  template <class Condition>
  bool RunUntil(Condition done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      engine.RunFrames(1);
    }
    return done();
  }

  engine::Engine engine;
  engine::NavMeshSurface* surface = nullptr;
};

inline float Distance2D(const Vector3& a, const Vector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace navtest
