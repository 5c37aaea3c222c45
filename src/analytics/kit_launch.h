#pragma once
// Creates a kit object from its packaged template unless a component of kind T already exists in the
// scene, so that exactly one lives.
#include <string>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"

namespace Tovax::HyperCasual {

template <class T>
void LaunchOnce(engine::Component& launcher, const char* templatePath) {
  engine::Scene& scene = launcher.gameObject().scene();
  if (scene.FindObjectOfType<T>()) return;
  engine::GameObject* original = engine::Resources::Load(templatePath);
  if (!original) {
    engine::Log::Error(std::string(launcher.typeName()) + " on " + launcher.gameObject().path() +
                       ": no packaged template \"" + templatePath + "\" (" +
                       engine::Resources::PathOf(templatePath) + ")");
    return;
  }
  scene.Instantiate(*original);
}

}  // namespace Tovax::HyperCasual
