/*
 * Delivers Awake, OnEnable and OnDisable to an object's components when they are attached, when
 * the object or an ancestor changes its active state, and when a finished tree is woken. Flags on
 * the component record which hooks it has had and are set before the hook runs, so a hook that
 * re-enters this code doesn't get a second call. RefreshActive and WakeSubtree handle an object's
 * own components first and then recurse into its children. Nothing is delivered while the scene
 * isn't live.
 */
#include "platform/scene/game_object.h"

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(scene), transform_(*this), awake_(scene.live()) {}

GameObject::~GameObject() = default;

Component& GameObject::AttachComponent(std::unique_ptr<Component> component, bool runAwake) {
  Component& ref = *component;
  ref.gameObject_ = this;
  // A component from ComponentRegistry::Create already has its type. One added in code is looked
  // up by its dynamic class, and type_ stays null if that class isn't registered.
  if (!ref.type_) ref.type_ = ComponentRegistry::Instance().FindByType(std::type_index(typeid(ref)));
  ref.casts_ = &CastTable::For(typeid(ref));
  components_.push_back(std::move(component));
  if (!scene_.live()) return ref;
  scene_.Register(ref);
  if (runAwake && awake_ && activeInHierarchy_) {
    ref.awoken_ = true;
    ref.Awake();
    // Awake may have disabled the component, deactivated the object or already led to OnEnable
    // through SetActive, so all three conditions are read after it.
    if (ref.enabled_ && activeInHierarchy_ && !ref.enabledCalled_) {
      ref.enabledCalled_ = true;
      ref.OnEnable();
    }
  }
  scene_.RefreshHooks(ref);
  return ref;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  // A root counts as having an active parent. An object with activeSelf_ true under an inactive
  // parent still ends up inactive.
  bool parentActive = !transform_.parent() || transform_.parent()->gameObject().activeInHierarchy_;
  bool nowActive = activeSelf_ && parentActive;
  bool changed = nowActive != activeInHierarchy_;
  activeInHierarchy_ = nowActive;
  if (changed && awake_ && scene_.live()) {
    // Index loop: hooks may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component& component = *components_[i];
      if (component.destroyRequested()) {
        scene_.RefreshHooks(component);
        continue;
      }
      if (nowActive) {
        if (!component.awoken_) {
          component.awoken_ = true;
          component.Awake();
        }
        if (component.enabled_ && activeInHierarchy_ && !component.enabledCalled_) {
          component.enabledCalled_ = true;
          component.OnEnable();
        }
      } else {
        // Routines are stopped before OnDisable, and also for components that were never enabled.
        if (Engine* engine = Engine::CurrentOrNull()) engine->routines().StopAllOwnedBy(component);
        if (component.enabledCalled_) {
          component.enabledCalled_ = false;
          component.OnDisable();
        }
      }
      scene_.RefreshHooks(component);
    }
  }
  // Children depend only on this object's result, so an unchanged awake object ends the recursion;
  // one that isn't awake always passes it on.
  if (changed || !awake_)
    for (size_t i = 0; i < transform_.children().size(); ++i)
      transform_.children()[i]->gameObject().RefreshActive();
}

void GameObject::WakeSubtree() {
  // An inactive object holds back its whole subtree; RefreshActive delivers the missing Awake
  // calls once it becomes active.
  if (!activeInHierarchy_ || !scene_.live()) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (!component.awoken_) {
      component.awoken_ = true;
      component.Awake();
    }
    if (component.enabled_ && activeInHierarchy_ && !component.enabledCalled_) {
      component.enabledCalled_ = true;
      component.OnEnable();
    }
    scene_.RefreshHooks(component);
  }
  for (size_t i = 0; i < transform_.children().size(); ++i)
    transform_.children()[i]->gameObject().WakeSubtree();
}

std::string GameObject::path() const {
  std::string result = name;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    result = t->gameObject().name + "/" + result;
  return result;
}

}  // namespace engine
