/*
 * Creates, copies, finds and destroys game objects, and keeps the lists from which a frame runs
 * component hooks. objects_ owns the objects, while roots_ and each transform's children hold the
 * tree. Destroy only marks and queues; ProcessDestroyQueue later runs the teardown, in which hooks
 * come first and memory goes last. A component leaving components_ leaves a null there until
 * SweepComponents closes the gaps, so a reader of that list must expect nulls in between. Version
 * numbers change with the lists and the tree, telling holders of derived data to gather again.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/registry.h"

namespace engine {
namespace {

// While copying, references to objects inside the copied tree point to their copies.
class CopyContext : public ReferenceContext {
 public:
  explicit CopyContext(const std::unordered_map<const GameObject*, GameObject*>& copies) : copies_(copies) {}
  // A reference leaving the copied tree keeps pointing at the original object. The address in the
  // JSON holds only within the copy that wrote it.
  GameObject* Resolve(const Json& value) override {
    if (value.is_null()) return nullptr;
    auto* original = reinterpret_cast<GameObject*>(value.at("$object").get<uintptr_t>());
    auto found = copies_.find(original);
    return found != copies_.end() ? found->second : original;
  }
  Json Write(const GameObject* object) override {
    if (!object) return nullptr;
    return Json{{"$object", reinterpret_cast<uintptr_t>(object)}};
  }

 private:
  const std::unordered_map<const GameObject*, GameObject*>& copies_;
};

// Copies parents before children, so order.front() is the copied root. Components are left out
// here, because their references can be mapped only once `copies` is complete.
void CopyTree(Scene& scene, const GameObject& original, Transform* parent,
              std::unordered_map<const GameObject*, GameObject*>& copies,
              std::vector<std::pair<const GameObject*, GameObject*>>& order) {
  GameObject& copy = scene.CreateGameObject(original.name, parent);
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy.transform().SetLocalPosition(original.transform().localPosition());
  copy.transform().SetLocalRotation(original.transform().localRotation());
  copy.transform().SetLocalScale(original.transform().localScale());
  copy.SetActive(original.activeSelf());
  copies[&original] = &copy;
  order.emplace_back(&original, &copy);
  for (Transform* child : original.transform().children())
    CopyTree(scene, child->gameObject(), &copy.transform(), copies, order);
}

}  // namespace

Scene::~Scene() {
  Clear();
}

GameObject& Scene::CreateGameObject(const std::string& name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& object = *objects_.back();
  object.sceneSlot_ = objects_.size() - 1;
  NoteHierarchyChange();
  if (parent) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
  } else {
    roots_.push_back(&object.transform_);
  }
  object.activeInHierarchy_ = object.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  return object;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateCopy(original, parent, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  return InstantiateCopy(original, parent, &position, &rotation);
}

GameObject& Scene::InstantiateCopy(const GameObject& original, Transform* parent, const Vector3* position,
                                   const Quaternion* rotation) {
  std::unordered_map<const GameObject*, GameObject*> copies;
  std::vector<std::pair<const GameObject*, GameObject*>> order;
  CopyTree(*this, original, parent, copies, order);
  GameObject& root = *order.front().second;
  // World placement replaces the local one CopyTree set, and comes before the wake so that Awake
  // sees the final place.
  if (position) root.transform().SetPosition(*position);
  if (rotation) root.transform().SetRotation(*rotation);
  // Components are attached asleep and woken once every field of the tree is copied.
  std::vector<std::pair<const Component*, Component*>> clones;
  for (auto& [source, copy] : order) {
    for (const auto& component : source->components()) {
      if (component->destroyRequested()) continue;
      // Only a registered type can make a new instance; otherwise this component is logged and
      // left out while the rest of the tree is still copied.
      std::unique_ptr<Component> clone = component->type() ? component->type()->create() : nullptr;
      if (!clone) {
        Log::Error("cannot copy component " + std::string(component->typeName()) + " of " + source->path() +
                   ": its type is not registered");
        continue;
      }
      clone->enabled_ = component->enabled_;
      clones.emplace_back(component.get(), &copy->AttachComponent(std::move(clone), false));
    }
  }
  // Fields after every component exists, so that references to components inside the tree resolve.
  CopyContext context(copies);
  // Each field travels as JSON from source to clone, and `context` swaps references to copied
  // objects for their copies on the way.
  for (auto& [source, clone] : clones)
    for (const auto& field : source->type()->fields)
      field.read(*clone, field.write(*source, context), context);
  root.WakeSubtree();
  return root;
}

void Scene::Destroy(GameObject& object) {
  // The mark makes a second call in the same frame a no-op, and the queue's Ref reads empty if the
  // object is destroyed before its turn.
  if (object.destroyRequested()) return;
  object.MarkDestroyRequested();
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyRequested()) return;
  component.MarkDestroyRequested();
  componentDestroyQueue_.emplace_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
  DestroyNow(object);
}

// Tears a subtree down at once. Within an object, the OnDisable calls are all made before the
// first OnDestroy, so no component is destroyed while a sibling still counts as enabled.
void Scene::DestroyNow(GameObject& object) {
  // Children first, so that every object of the subtree gets its hooks.
  while (!object.transform_.children().empty()) DestroyNow(object.transform_.children().back()->gameObject());
  Engine* engine = Engine::CurrentOrNull();
  for (auto& component : object.components_) {
    if (engine) {
      engine->routines().StopAllOwnedBy(*component);
      engine->invokes().CancelAll(*component);
    }
    if (component->enabledCalled_) {
      // Cleared before the hook, so that teardown reached from inside OnDisable does not call it
      // again.
      component->enabledCalled_ = false;
      component->OnDisable();
    }
  }
  for (auto& component : object.components_) {
    if (component->awoken_) component->OnDestroy();
    LeaveHooks(*component);
    component->Kill();
  }
  object.transform_.DetachFromParent();
  object.Kill();
  for (auto& component : object.components_) Unregister(*component);
  // Frees the object, so this comes last and `object` must not be touched afterwards.
  ForgetObject(object);
}

// Each entry knows its slot, so taking an object or component out costs the same in a scene of any size.
void Scene::Unregister(Component& component) {
  if (component.sceneSlot_ < components_.size() && components_[component.sceneSlot_] == &component) {
    // A hole instead of an erase keeps every other component's slot right until the sweep
    // renumbers them.
    components_[component.sceneSlot_] = nullptr;
    componentsDirty_ = true;
    componentsVersion_ = NextComponentsVersion();
  }
}

// One counter serves every scene, so two scenes never share a version. The first value given out
// is 1, which leaves 0 free to mean nothing gathered yet, as in SceneCache.
uint64_t Scene::NextComponentsVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

void Scene::RefreshHooks(Component& component) {
  // Order numbers start at 1; LeaveHooks sets 0, which keeps a component under teardown from
  // entering the lists again.
  if (!live_ || component.order_ == 0) return;
  bool runnable = component.isActiveAndEnabled();
  uint8_t wanted = 0;
  if (runnable && component.awoken_ && !component.started_) wanted |= HookBit(Hook::PendingStart);
  if (runnable && component.started_)
    wanted |= static_cast<uint8_t>(
        (HookBit(Hook::FixedUpdate) | HookBit(Hook::Update) | HookBit(Hook::LateUpdate)) &
        ~component.lackedHooks_);
  // Only the lists that differ are touched: a started component with Update and LateUpdate that
  // gets disabled has wanted 0, so both bits change and both entries go.
  uint8_t changed = wanted ^ component.inHooks_;
  if (!changed) return;
  for (int i = 0; i < kHookCount; ++i) {
    uint8_t bit = HookBit(static_cast<Hook>(i));
    if (!(changed & bit)) continue;
    if (wanted & bit)
      hooks_[i].Insert(component, component.order_);
    else
      hooks_[i].Remove(component.order_);
  }
  component.inHooks_ = wanted;
}

void Scene::LeaveHooks(Component& component) {
  for (int i = 0; i < kHookCount; ++i)
    if (component.inHooks_ & HookBit(static_cast<Hook>(i))) hooks_[i].Remove(component.order_);
  component.inHooks_ = 0;
  // Zeroed last, because order_ is the key the removals above need.
  component.order_ = 0;
}

void Scene::ForgetObject(GameObject& object) {
  size_t slot = object.sceneSlot_;
  if (slot >= objects_.size() || objects_[slot].get() != &object) return;
  // The last object fills the gap: of 5 objects, taking slot 1 moves the one in slot 4 there and
  // leaves 4. `doomed` frees the old one on return, when the list is whole again.
  std::unique_ptr<GameObject> doomed = std::move(objects_[slot]);
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->sceneSlot_ = slot;
  }
  objects_.pop_back();
}

void Scene::ProcessDestroyQueue() {
  // Hooks may queue more, so this repeats until both queues are empty; each batch is moved out
  // first, and a Destroy call from one of its hooks lands in a later batch.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Ref<Component>& ref : components) {
      Component* component = ref.get();
      if (!component) continue;
      GameObject& owner = component->gameObject();
      if (Engine* engine = Engine::CurrentOrNull()) {
        engine->routines().StopAllOwnedBy(*component);
        engine->invokes().CancelAll(*component);
      }
      if (component->enabledCalled_) {
        component->enabledCalled_ = false;
        component->OnDisable();
      }
      if (component->awoken_) component->OnDestroy();
      LeaveHooks(*component);
      component->Kill();
      Unregister(*component);
      std::erase_if(owner.components_, [&](const auto& c) { return c.get() == component; });
    }
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    // A Ref is empty when the object already went with its parent.
    for (Ref<GameObject>& ref : objects)
      if (GameObject* object = ref.get()) DestroyNow(*object);
  }
  SweepComponents();
}

void Scene::SweepComponents() {
  if (!componentsDirty_) return;
  std::erase(components_, nullptr);
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->sceneSlot_ = i;
  componentsDirty_ = false;
}

void Scene::Clear() {
  clearing_ = true;
  while (!roots_.empty()) DestroyNow(roots_.back()->gameObject());
  clearing_ = false;
  objects_.clear();
  components_.clear();
  componentsVersion_ = NextComponentsVersion();
  NoteHierarchyChange();
  for (HookList& list : hooks_) list.Clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
}

void Scene::DestroyFirstRoots(size_t count) {
  clearing_ = true;
  // Counting down keeps the lower indexes right as each root leaves: a count of 2 destroys
  // roots_[1], then roots_[0].
  for (size_t i = std::min(count, roots_.size()); i > 0; --i) DestroyNow(roots_[i - 1]->gameObject());
  clearing_ = false;
}

void Scene::RemoveRoot(Transform& transform) {
  // Tear-down takes the last root first: found at once from the back.
  auto found = std::find(roots_.rbegin(), roots_.rend(), &transform);
  // base() points one past the element found, hence the step by next() first.
  if (found != roots_.rend()) roots_.erase(std::next(found).base());
}

namespace {

// Depth first from `t` in child order; index loops, so that a visit may add children.
template <class Visit>
void WalkDepthFirst(Transform& t, Visit& visit) {
  visit(t.gameObject());
  for (size_t i = 0; i < t.children().size(); ++i) WalkDepthFirst(*t.children()[i], visit);
}

// Tag lookups run every frame in places: only active subtrees can hold active objects.
void CollectTagged(Transform& t, std::string_view tag, std::vector<GameObject*>& found) {
  GameObject& object = t.gameObject();
  if (!object.activeInHierarchy()) return;
  // An object queued for destruction stays in the tree until the queue runs, but tag lookups no
  // longer return it.
  if (object.tag == tag && !object.destroyRequested()) found.push_back(&object);
  for (size_t i = 0; i < t.children().size(); ++i) CollectTagged(*t.children()[i], tag, found);
}

}  // namespace

void Scene::VisitObjects(const std::function<void(GameObject&)>& visit) const {
  for (size_t i = 0; i < roots_.size(); ++i) WalkDepthFirst(*roots_[i], visit);
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (size_t i = 0; i < roots_.size(); ++i) CollectTagged(*roots_[i], tag, found);
  return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  auto found = FindGameObjectsWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

GameObject* Scene::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // "Stage/Area1/House" splits into "Stage" for the root's name and "Area1/House" for its Find. A
  // root that lacks the rest does not end the search, since a later one may share the name.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* root : roots_) {
    if (root->gameObject().name != first) continue;
    if (slash == std::string_view::npos) return &root->gameObject();
    if (Transform* found = root->Find(path.substr(slash + 1))) return &found->gameObject();
  }
  return nullptr;
}

}  // namespace engine
