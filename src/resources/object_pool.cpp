/*
 * Hands out copies of a template, reusing a free one before making another. Copies are listed
 * under the template's instance id, and their active state alone tells whether they are free, so
 * no separate free list has to be kept in step.
 */
#include "resources/object_pool.h"

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"

engine::Ref<ObjectPool> ObjectPool::_instance;

ObjectPool& ObjectPool::instance() {
  // The reference reads null once its pool is destroyed, so the next call finds or creates
  // another.
  if (_instance) return *_instance;
  engine::Scene& scene = engine::Engine::Current().scene();
  _instance.Reset(scene.FindObjectOfType<ObjectPool>());
  if (!_instance) _instance.Reset(&scene.CreateGameObject("ObjectPool").AddComponent<ObjectPool>());
  return *_instance;
}

engine::GameObject& ObjectPool::GetGameObject(const engine::GameObject& original,
                                              const engine::Vector3& position,
                                              const engine::Quaternion& rotation) {
  auto& copies = pooledGameObjects[original.GetInstanceID()];
  // Destroyed copies have to go first, because the loop below dereferences each entry.
  std::erase_if(copies, [](const engine::Ref<engine::GameObject>& copy) { return !copy; });
  for (const auto& copy : copies) {
    if (copy->activeInHierarchy()) continue;
    // Placed before it is activated, so code that runs on enabling already sees the new position.
    copy->transform().SetPositionAndRotation(position, rotation);
    copy->SetActive(true);
    return *copy;
  }
  engine::GameObject& created = gameObject().scene().Instantiate(original, position, rotation, &transform());
  created.SetActive(true);
  copies.emplace_back(&created);
  return created;
}

std::vector<engine::GameObject*> ObjectPool::CopiesOf(const engine::GameObject& original) const {
  std::vector<engine::GameObject*> found;
  auto it = pooledGameObjects.find(original.GetInstanceID());
  if (it == pooledGameObjects.end()) return found;
  for (const auto& copy : it->second)
    if (copy) found.push_back(copy.get());
  return found;
}

VILLAGE_COMPONENT(ObjectPool, fields) {}
