#pragma once
// Behaviour attached to a GameObject. The engine calls its hooks: Awake at creation, OnEnable,
// Start (once, before the first Update, while active and enabled), Update, FixedUpdate, LateUpdate,
// trigger contacts, OnDisable, OnDestroy, OnApplicationPause and OnApplicationQuit.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/routine/routine.h"
#include "platform/scene/component_cast.h"
#include "platform/scene/hook_list.h"
#include "platform/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ComponentType;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  // Awake has run.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

  // Lifecycle hooks. The base Update, FixedUpdate and LateUpdate tell the engine that the class has
  // no such hook, and it stops calling them: an override never calls these base versions.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { LacksHook(Hook::Update); }
  virtual void FixedUpdate() { LacksHook(Hook::FixedUpdate); }
  virtual void LateUpdate() { LacksHook(Hook::LateUpdate); }
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  // The run is ending (window closed, end of a headless run, a stop signal): last chance to save.
  virtual void OnApplicationQuit() {}
  // Loading check, after every field of the file is set and before anything wakes: throws FieldError
  // (or another std::exception) saying what is wrong when the authored fields cannot work together.
  virtual void CheckAuthored() const {}

  // Routines owned by this component.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Calls by name on the game clock; a rate <= 0 calls once. Cancelled when the component is destroyed.
  void Invoke(const std::string& name, float delay, std::function<void()> call);
  void InvokeRepeating(const std::string& name, float firstDelay, float rate, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  // The registered type (set by the registry's factory; null for unregistered test components).
  const ComponentType* type() const { return type_; }
  std::string_view typeName() const;

  // This component as class T (a base class or interface works too), or null.
  template <class T>
  T* As() {
    if constexpr (std::is_base_of_v<T, Component>)
      return this;
    else
      return casts_ ? casts_->Cast<T>(this) : dynamic_cast<T*>(this);
  }

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentRegistry;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool started_ = false;
  const CastTable* casts_ = nullptr;
  // Scene order (creation order) and the hooks whose lists hold this component.
  uint64_t order_ = 0;
  uint8_t inHooks_ = 0;
  uint8_t lackedHooks_ = 0;
  void LacksHook(Hook hook);
  size_t sceneSlot_ = 0;  // index in the scene's component list (kept by Scene::Register and the sweep)
};

}  // namespace engine
