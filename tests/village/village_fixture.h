#pragma once
// Small village scenes built in code: a world manager on a fresh data folder, fill-circle tasks with
// their open and done elements, and helpers that step the fixed clock until something happens.
#include <functional>
#include <optional>
#include <string>

#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "support/temp_data_folder.h"
#include "village/sub_task.h"
#include "village/worker_task.h"
#include "world/world_manager.h"

class VillageFixture {
 public:
  VillageFixture() { world = &engine.scene().CreateGameObject("WorldManager").AddComponent<WorldManager>(); }

  // A task named `name` at `position`: Outline, Gauge (a fill ring), Open and Done children.
  template <class TaskType>
  TaskType& MakeTask(const std::string& name, Reaction reaction, engine::Vector3 position = {0, 0, 0}) {
    auto& root = engine.scene().CreateGameObject(name);
    root.transform().SetPosition(position);
    auto& task = root.AddComponent<TaskType>();
    task.postReaction = reaction;
    auto& outline = engine.scene().CreateGameObject("Outline", &root.transform());
    outline.transform().SetLocalScale(engine::Vector3(1.5f));
    task.outline.Reset(&outline.transform());
    auto& gauge =
        engine.scene().CreateGameObject("Gauge", &root.transform()).AddComponent<engine::SpriteRenderer>();
    gauge.GetMaterial().shader = "FillRing";
    task.taskCircle.Reset(&gauge);
    auto& open = engine.scene().CreateGameObject("Open", &root.transform());
    auto& done = engine.scene().CreateGameObject("Done", &root.transform());
    done.SetActive(false);
    task.taskElements.Reset(&open);
    task.unlockedElements.Reset(&done);
    return task;
  }
  static float Gauge(const FillCircleTask& task) {
    return task.taskCircle->GetMaterial().GetFloat(engine::Material::kFillAmount);
  }
  static bool IsOpen(const FillCircleTask& task) {
    return task.taskElements->activeSelf() && !task.unlockedElements->activeSelf();
  }
  static void Fill(FillCircleTask& task, int steps) {
    for (int i = 0; i < steps; ++i) task.TryTask();
  }

  // Steps frames of 1/60 s until `done` holds or `limit` seconds have passed; the seconds it took.
  std::optional<double> SecondsUntil(const std::function<bool()>& done, double limit) {
    const double start = engine::Time::unscaledTime();
    while (engine::Time::unscaledTime() - start < limit) {
      engine.Frame(1.0f / 60.0f);
      if (done()) return engine::Time::unscaledTime() - start;
    }
    return std::nullopt;
  }

  TempDataFolder data;
  engine::Engine engine;
  WorldManager* world = nullptr;
};
