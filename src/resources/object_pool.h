#pragma once
// Reuse of scene objects per template. Every copy ever made stays listed under its template; a copy is
// free while its object is not active in the hierarchy, so deactivating a copy returns it to the pool.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"

class ObjectPool : public engine::Component {
 public:
  // The scene's pool: the live one, else an active one found in the scene, else a new object
  // "ObjectPool" carrying a new pool.
  static ObjectPool& instance();

  // The first free copy of `original` (moved, turned and activated; its parent is kept), or a new copy
  // made a child of the pool.
  engine::GameObject& GetGameObject(const engine::GameObject& original, const engine::Vector3& position,
                                    const engine::Quaternion& rotation);
  void ReleaseGameObject(engine::GameObject& object) { object.SetActive(false); }

  // Copies made from `original` so far, in creation order (copies destroyed elsewhere are left out).
  std::vector<engine::GameObject*> CopiesOf(const engine::GameObject& original) const;

 private:
  // Keyed by the template's instance id. Copies destroyed by other code read null and are dropped.
  std::unordered_map<std::uint64_t, std::vector<engine::Ref<engine::GameObject>>> pooledGameObjects;
  static engine::Ref<ObjectPool> _instance;
};
