/*
 * Builds small physics scenes for the tests and records the trigger events in them. The collider
 * builders create an object, place it, add a collider, set its fields and then sync it into the
 * current world, so queries find it before a frame has run. They use the world that is current, so
 * an engine must exist first. Where a test adds a collider to a plain object itself, it must
 * rebuild or sync as needed. Recorders keep their own list and can also write to a shared log,
 * which shows the order of events across several listeners.
 */
#pragma once
// Small scene builders shared by the physics tests.
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/game_object.h"

namespace physics_test {

using engine::Vector3;

// Writes every trigger hook it hears as "enter Other", "stay Other", "exit Other", with the fixed
// step it came in, into a log shared by all recorders of a test.
struct Heard {
  // Name of the object that carries the recorder, not of the one it met.
  std::string listener;
  // The whole line, such as "enter Gate".
  std::string what;
  // The clock's fixed step count when the hook ran, so that events of different recorders can be
  // compared in time.
  uint64_t step;
};

class TriggerRecorder : public engine::Component {
 public:
  // The log is borrowed and must outlive the recorder. With null, only the recorder's own list is
  // filled.
  explicit TriggerRecorder(std::vector<Heard>* log = nullptr) : log_(log) {}
  void OnTriggerEnter(engine::Collider& other) override { Note("enter", other); }
  void OnTriggerStay(engine::Collider& other) override { Note("stay", other); }
  void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }

  std::vector<std::string> heard;  // "enter Other" ...

 private:
  void Note(const char* what, engine::Collider& other) {
    std::string line = std::string(what) + " " + other.gameObject().name;
    heard.push_back(line);
    if (log_) log_->push_back({gameObject().name, line, engine::Engine::Current().clock().fixedStepCount});
  }
  std::vector<Heard>* log_;
};

inline int Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  // A comparison adds 1 or 0. Lines must match as a whole, so "enter Box" does not count "enter
  // Box2".
  for (const auto& l : lines) n += l == line;
  return n;
}

// Adds no collider and syncs nothing, which leaves the choice of component to the test.
inline engine::GameObject& Object(engine::Engine& engine, const std::string& name, const Vector3& position) {
  engine::GameObject& object = engine.scene().CreateGameObject(name);
  object.transform().SetPosition(position);
  return object;
}

inline engine::BoxCollider& Box(engine::Engine& engine, const std::string& name, const Vector3& position,
                                const Vector3& size, bool trigger = false, int layer = 0) {
  engine::GameObject& object = engine.scene().CreateGameObject(name);
  object.layer = layer;
  object.transform().SetPosition(position);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  // Size and trigger flag are set after the component was added, so the world has to take them
  // over here.
  engine::PhysicsWorld::Current().SyncCollider(box);
  return box;
}

inline engine::SphereCollider& Sphere(engine::Engine& engine, const std::string& name,
                                      const Vector3& position, float radius, bool trigger = false,
                                      int layer = 0) {
  engine::GameObject& object = engine.scene().CreateGameObject(name);
  object.layer = layer;
  object.transform().SetPosition(position);
  auto& sphere = object.AddComponent<engine::SphereCollider>();
  sphere.radius = radius;
  sphere.isTrigger = trigger;
  engine::PhysicsWorld::Current().SyncCollider(sphere);
  return sphere;
}

// A 2 × 2 capsule mover (radius 0.5) standing with its feet at `feet`.
inline engine::CharacterMover& Mover(engine::Engine& engine, const std::string& name, const Vector3& feet) {
  engine::GameObject& object = engine.scene().CreateGameObject(name);
  object.transform().SetPosition(feet);
  auto& mover = object.AddComponent<engine::CharacterMover>();
  engine::PhysicsWorld::Current().SyncCollider(mover);
  return mover;
}

// A wide, 1 unit thick floor whose top is at y = `top`.
inline engine::BoxCollider& Floor(engine::Engine& engine, float top = 0, const std::string& name = "Floor") {
  // The box is 1 thick, so its centre lies half a unit below the top.
  return Box(engine, name, {0, top - 0.5f, 0}, {100, 1, 100});
}

}  // namespace physics_test
