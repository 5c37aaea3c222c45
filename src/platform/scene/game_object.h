#pragma once
// A scene object: name, tag, layer, active flag, one Transform and its components in order.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view other) const { return tag == other; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    AttachComponent(std::move(component));
    return ref;
  }
  Component& AttachComponent(std::unique_ptr<Component> component, bool runAwake = true);

  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_)
      if (auto* match = component->template As<T>(); match && !component->destroyRequested()) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_)
      if (auto* match = component->template As<T>(); match && !component->destroyRequested())
        found.push_back(match);
    return found;
  }
  // Self first, then ancestors; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& object = t->gameObject();
      if (!includeInactive && !object.activeInHierarchy()) continue;
      if (T* match = object.GetComponent<T>()) return match;
    }
    return nullptr;
  }
  // Self first, then descendants depth first; inactive objects are skipped unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* match = GetComponent<T>()) return match;
    for (Transform* child : transform_.children())
      if (T* match = child->gameObject().GetComponentInChildren<T>(includeInactive)) return match;
    return nullptr;
  }
  // The first component of class T, self first then descendants depth first, that `accept` takes;
  // inactive objects are skipped unless asked. Nothing is gathered on the way.
  template <class T, class Accept>
  T* FindComponentInChildren(const Accept& accept, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& component : components_)
      if (auto* match = component->template As<T>();
          match && !component->destroyRequested() && accept(*match))
        return match;
    for (Transform* child : transform_.children())
      if (T* match = child->gameObject().FindComponentInChildren<T>(accept, includeInactive)) return match;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Runs Awake/OnEnable on components of active objects in this subtree that have not had them (the
  // loader builds a whole tree first and wakes it once every field is set).
  void WakeSubtree();
  // Path of names from the scene root ("Stage/Area1/House").
  std::string path() const;

 private:
  friend class Scene;
  friend class Transform;
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* match : GetComponents<T>()) found.push_back(match);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren(found, includeInactive);
  }
  // Recomputes activeInHierarchy for this subtree and delivers OnEnable/OnDisable.
  void RefreshActive();

  Scene& scene_;
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awake_ = false;    // lifecycle started (false for templates held in an asset scene)
  size_t sceneSlot_ = 0;  // index in the scene's object list
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
