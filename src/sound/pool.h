#pragma once
// Idle components kept for reuse, last returned first out. New ones get a scene object of their
// own, named after the component type, under the pool's root.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace Wembric::Scripts::Utils {

// The unqualified class name of T ("AudioSource").
template <class T>
std::string ComponentTypeName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  size_t lastColon = name.rfind("::");
  return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}

template <class T>
class Pool {
 public:
  explicit Pool(engine::Transform& root) : _root(&root) {}
  explicit Pool(engine::GameObject& root) : _root(&root.transform()) {}

  // An active T: the most recently returned one, or a new one when none is idle. Idle ones that
  // other code destroyed meanwhile are passed over.
  T& Get() {
    while (!_stack.empty()) {
      engine::Ref<T> idle = _stack.back();
      _stack.pop_back();
      if (!idle) continue;
      idle->gameObject().SetActive(true);
      return *idle;
    }
    engine::Transform* root = _root.get();
    engine::GameObject& object =
        root ? root->gameObject().scene().CreateGameObject(ComponentTypeName<T>(), root)
             : engine::Engine::Current().scene().CreateGameObject(ComponentTypeName<T>());
    T& created = object.AddComponent<T>();
    object.SetActive(true);
    return created;
  }

  // Deactivates t's object and keeps t for the next Get.
  void Return(T& t) {
    t.gameObject().SetActive(false);
    _stack.emplace_back(&t);
  }

  // Destroys the scene object of every idle T that still exists.
  void Dispose() {
    while (!_stack.empty()) {
      engine::Ref<T> idle = _stack.back();
      _stack.pop_back();
      if (idle) idle->gameObject().scene().Destroy(idle->gameObject());
    }
  }

  int idleCount() const { return static_cast<int>(_stack.size()); }

 private:
  engine::Ref<engine::Transform> _root;
  std::vector<engine::Ref<T>> _stack;
};

}  // namespace Wembric::Scripts::Utils
