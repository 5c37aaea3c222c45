#pragma once
// Owns the objects of one scene: creation, hierarchy roots, lookups, Instantiate and the end-of-frame
// destroy queue.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/game_object.h"

namespace engine {

class Scene {
 public:
  // A live scene runs lifecycle hooks; an asset scene only holds templates (no Awake, no updates).
  explicit Scene(bool live = true) : live_(live) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool live() const { return live_; }

  GameObject& CreateGameObject(const std::string& name, Transform* parent = nullptr);

  // Deep copy of `original` (objects, components, authored fields; references inside the copied tree
  // point to the copies) into this scene. Awake/OnEnable run on the copy before this returns.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

  // Destruction takes effect at the end of the frame (or at once with DestroyImmediate).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(GameObject& object);
  // Destroys everything queued; the frame loop calls this at the end of the frame.
  void ProcessDestroyQueue();
  void Clear();
  // Destroys the first `count` roots at once, the last first, as Clear does: a reload takes the old scene
  // down beside the new one.
  void DestroyFirstRoots(size_t count);
  // True while Clear() or DestroyFirstRoots() takes the scene down (hooks may want to skip reactions to it).
  bool clearing() const { return clearing_; }

  const std::vector<Transform*>& roots() const { return roots_; }
  // Active objects with the tag, in scene order (depth first over the roots in order).
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindWithTag(std::string_view tag) const;
  // Object by path of names from a root ("Stage/Area1/House"); inactive objects included.
  GameObject* Find(std::string_view path) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects([&](GameObject& object) {
      if (found || (!includeInactive && !object.activeInHierarchy())) return;
      found = object.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    VisitObjects([&](GameObject& object) {
      if (!includeInactive && !object.activeInHierarchy()) return;
      for (T* match : object.GetComponents<T>()) found.push_back(match);
    });
    return found;
  }
  // Depth first over the roots in order.
  void VisitObjects(const std::function<void(GameObject&)>& visit) const;

  // Components in creation order. May contain destroyed entries until the sweep.
  const std::vector<Component*>& liveComponents() const { return components_; }
  // Changes whenever a component joins or leaves liveComponents (unique over every scene of the process):
  // what was gathered from the list holds while it stays the same.
  uint64_t componentsVersion() const { return componentsVersion_; }
  // Changes whenever an object is created, leaves its parent, joins another or moves among its
  // siblings (unique over every scene of the process): a walk of the tree holds while it stays.
  uint64_t hierarchyVersion() const { return hierarchyVersion_; }
  // The components a frame hook runs on, in creation order: Starts due (awoken, active and enabled,
  // not started) and started, active and enabled components that have that hook.
  HookList& hookList(Hook hook) { return hooks_[static_cast<size_t>(hook)]; }
  // Brings the component's place in the hook lists up to date with its state.
  void RefreshHooks(Component& component);
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Transform;
  void AddRoot(Transform& transform) { roots_.push_back(&transform); }
  void RemoveRoot(Transform& transform);
  void Register(Component& component) {
    component.order_ = ++nextOrder_;
    component.sceneSlot_ = components_.size();
    components_.push_back(&component);
    componentsVersion_ = NextComponentsVersion();
  }
  static uint64_t NextComponentsVersion();
  void NoteHierarchyChange() { hierarchyVersion_ = NextComponentsVersion(); }
  void LeaveHooks(Component& component);
  void ForgetObject(GameObject& object);
  void Unregister(Component& component);
  void DestroyNow(GameObject& object);
  GameObject& InstantiateCopy(const GameObject& original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
  void SweepComponents();

  bool live_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> components_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::array<HookList, kHookCount> hooks_;
  uint64_t nextOrder_ = 0;
  uint64_t componentsVersion_ = NextComponentsVersion();
  uint64_t hierarchyVersion_ = NextComponentsVersion();
  bool componentsDirty_ = false;
  bool clearing_ = false;
};

}  // namespace engine
