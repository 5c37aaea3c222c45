#pragma once
// A small baked village floor for the animal tests: flat ground, walkers with agents, animators and
// moving colliders, houses with their triggers, fill-circle tasks with theirs, and tagged props.
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/anim/animator.h"
#include "platform/loop/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/game_object.h"
#include "village/reaction.h"

class House;
class SubTask;
class WorkerTask;

namespace animaltest {

using engine::Vector3;

class AnimalScene {
 public:
  // A flat ground of `size` × `size` around the origin, top at y = 0, baked at once.
  explicit AnimalScene(float size = 40);

  engine::Scene& scene() { return engine.scene(); }

  // An object on the ground with an agent, an animator whose base layer knows `states` (and
  // starts in a nameless one) (plus
  // `extraLayers` empty layers above it) and a moving sphere collider of radius 0.3.
  engine::GameObject& AddWalker(const std::string& name, const Vector3& position,
                                std::initializer_list<const char*> states, int extraLayers = 0);
  // A trigger box of `size` at `position`, tagged `tag`, under `parent` if given.
  engine::GameObject& AddTrigger(const std::string& name, const std::string& tag, const Vector3& position,
                                 const Vector3& size, engine::Transform* parent = nullptr);
  // A tagged object without a collider.
  engine::GameObject& AddProp(const std::string& name, const std::string& tag, const Vector3& position,
                              engine::Transform* parent = nullptr);
  // A house with `hp` hit points, its popup as child "Popup", and a 2 × 2 "HouseTrigger" child at
  // `doorstep`.
  House& AddHouse(const std::string& name, const Vector3& doorstep, int hp);
  // A fill-circle task at `position` with its gauge, outline, open and done elements, and a 2 × 2
  // trigger child tagged "TaskTrigger" (SubTask) or "WorkerTaskTrigger" (WorkerTask).
  SubTask& AddSubTask(const std::string& name, const Vector3& position, float fillDelay);
  WorkerTask& AddWorkerTask(const std::string& name, const Vector3& position, float number,
                            Reaction reaction = Reaction::Idle);

  // Runs frames of 1/60 s until `done` holds or `seconds` have passed; returns whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds);

  engine::Engine engine;
};

// Straight-line distance between two objects, on the ground plane.
float FlatDistance(const engine::GameObject& a, const Vector3& b);

}  // namespace animaltest
