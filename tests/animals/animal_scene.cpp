/*
 * Builds test worlds in code: the constructor bakes a flat plane into a nav mesh, and the Add
 * methods then place objects on it and wire their components together by hand. They build on each
 * other, as a trigger is a prop with a box collider, and houses and tasks get their triggers the
 * same way. RunUntil then steps the engine frame by frame, so a test sets up its objects first and
 * lets time run afterwards. Everything is created in the scene of one engine member, and the
 * returned references point into that scene.
 */
#include "animals/animal_scene.h"

#include <cmath>

#include "platform/nav/nav_mesh_source.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/sprite_renderer.h"
#include "village/sub_task.h"
#include "village/worker_task.h"
#include "world/house.h"

namespace animaltest {

AnimalScene::AnimalScene(float size) {
  auto& ground = scene().CreateGameObject("Ground");
  auto& source = ground.AddComponent<engine::NavMeshSource>();
  source.shape = engine::NavMeshSource::Shape::Plane;
  source.size = Vector3(size, 0, size);
  auto& surface = scene().CreateGameObject("Navigation").AddComponent<engine::NavMeshSurface>();
  // The bake is done by hand below instead of on start, so the mesh exists before the first frame.
  // The ground's source has to be in the scene by then.
  surface.buildOnStart = false;
  surface.BuildNavMesh();
}

engine::GameObject& AnimalScene::AddWalker(const std::string& name, const Vector3& position,
                                           std::initializer_list<const char*> states, int extraLayers) {
  auto& object = scene().CreateGameObject(name);
  object.transform().SetPosition(position);
  auto& agent = object.AddComponent<engine::NavMeshAgent>();
  agent.radius = 0.3f;
  auto& animator = object.AddComponent<engine::Animator>();
  engine::AnimatorLayer base;
  base.name = "Base";
  base.states.push_back({});  // a nameless default, so that every named state shows only once played
  for (const char* state : states) {
    engine::AnimatorState named;
    named.name = state;
    base.states.push_back(named);
  }
  animator.layers.push_back(base);
  // Counting starts at 1 because the base layer has index 0: with extraLayers = 2 the animator
  // gets Layer1 and Layer2 at indices 1 and 2. Their weight of 0 lets a test notice when one is
  // raised.
  for (int layer = 1; layer <= extraLayers; ++layer) {
    engine::AnimatorLayer upper;
    upper.name = "Layer" + std::to_string(layer);
    upper.weight = 0;
    animator.layers.push_back(upper);
  }
  auto& body = object.AddComponent<engine::SphereCollider>();
  body.radius = 0.3f;
  // Raised by its own radius, the sphere rests on the object's origin and spans y = 0 to 0.6 for a
  // walker at ground level.
  body.center = Vector3(0, 0.3f, 0);
  body.moving = true;
  return object;
}

engine::GameObject& AnimalScene::AddTrigger(const std::string& name, const std::string& tag,
                                            const Vector3& position, const Vector3& size,
                                            engine::Transform* parent) {
  auto& object = AddProp(name, tag, position, parent);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.size = size;
  // Lifting the box by half its height makes `position` the middle of its floor: a size of (2, 2,
  // 2) at ground level covers y = 0 to 2.
  box.center = Vector3(0, size.y / 2, 0);
  box.isTrigger = true;
  return object;
}

engine::GameObject& AnimalScene::AddProp(const std::string& name, const std::string& tag,
                                         const Vector3& position, engine::Transform* parent) {
  auto& object = scene().CreateGameObject(name, parent);
  object.tag = tag;
  // The position counts in world space even under a parent. AddHouse and AddTask pass such
  // coordinates for their triggers although the root has been moved already.
  object.transform().SetPosition(position);
  return object;
}

House& AnimalScene::AddHouse(const std::string& name, const Vector3& doorstep, int hp) {
  auto& root = scene().CreateGameObject(name);
  // The root stands three units along +z from the doorstep: a doorstep at (5, 0, 0) puts it at (5,
  // 0, 3), while the trigger stays at (5, 0, 0).
  root.transform().SetPosition(doorstep + Vector3(0, 0, 3));
  auto& house = root.AddComponent<House>();
  house.initialHp = hp;
  auto& popup = scene().CreateGameObject("Popup", &root.transform());
  popup.SetActive(false);
  house.popup.Reset(&popup);
  AddTrigger("Trigger", "HouseTrigger", doorstep, Vector3(2, 2, 2), &root.transform());
  // Sets the hit points at once, so a test can read them before any frame has run.
  house.Initialize(hp);
  return house;
}

namespace {
// T must offer the four references set below. The trigger hangs under the open elements, so it
// goes inactive together with them when a completed task hides them.
template <class T>
T& AddTask(AnimalScene& scene, const std::string& name, const Vector3& position,
           const std::string& triggerTag) {
  auto& root = scene.scene().CreateGameObject(name);
  root.transform().SetPosition(position);
  auto& task = root.AddComponent<T>();
  auto& open = scene.scene().CreateGameObject("Open", &root.transform());
  auto& done = scene.scene().CreateGameObject("Done", &root.transform());
  done.SetActive(false);
  auto& outline = scene.scene().CreateGameObject("Outline", &root.transform());
  auto& gauge = outline.AddComponent<engine::SpriteRenderer>();
  gauge.GetMaterial().shader = "FillRing";
  task.outline.Reset(&outline.transform());
  task.taskCircle.Reset(&gauge);
  task.taskElements.Reset(&open);
  task.unlockedElements.Reset(&done);
  scene.AddTrigger("Trigger", triggerTag, position, Vector3(2, 2, 2), &open.transform());
  return task;
}
}  // namespace

SubTask& AnimalScene::AddSubTask(const std::string& name, const Vector3& position, float fillDelay) {
  auto& task = AddTask<SubTask>(*this, name, position, "TaskTrigger");
  task.fillDelay = fillDelay;
  return task;
}

WorkerTask& AnimalScene::AddWorkerTask(const std::string& name, const Vector3& position, float number,
                                       Reaction reaction) {
  auto& task = AddTask<WorkerTask>(*this, name, position, "WorkerTaskTrigger");
  task.number = number;
  task.postReaction = reaction;
  return task;
}

bool AnimalScene::RunUntil(const std::function<bool()>& done, double seconds) {
  // Seconds are rounded to whole frames, so 2.1 s makes 126. The condition is asked before each
  // frame and once more after the last; one that holds already runs no frame at all.
  for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60)); ++frame) {
    if (done()) return true;
    engine.RunFrames(1);
  }
  return done();
}

float FlatDistance(const engine::GameObject& a, const Vector3& b) {
  const Vector3 p = a.transform().position();
  // Height is left out, so an object slightly above the mesh still measures 0 from the spot
  // beneath it.
  return std::hypot(p.x - b.x, p.z - b.z);
}

}  // namespace animaltest
