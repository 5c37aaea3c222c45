/*
 * Measures how far the village is by tallying four kinds of component in a scene. Count walks a
 * cached list of those components and hands each one to Add, which raises the total of its kind
 * and, if it is finished, the done count too. Only the list is cached; the state of each component
 * is read anew on every count.
 */
#include "world/village_progress.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/scene/scene_cache.h"

#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/purchase_animal.h"

namespace {

// Compares exact types, so a class derived from one of these would not be counted; Add tests the
// same way, and a new kind has to be entered in both.
bool Counts(const engine::Component& component) {
  const std::type_info& type = typeid(component);
  return type == typeid(House) || type == typeid(Chunk) || type == typeid(CraftTask) ||
         type == typeid(PurchaseAnimal);
}

// The houses, chunks, rebuilds and pens of the scene in creation order, gathered again only when its
// component list changed (a count is asked for several times a second; the scene holds far more).
const std::vector<const engine::Component*>& CountedComponents(const engine::Scene& scene) {
  // Each thread has its own cache, so the list is not shared between threads.
  thread_local engine::SceneCache<std::vector<const engine::Component*>> cache;
  return cache.Get(scene, [](const engine::Scene& of, std::vector<const engine::Component*>& counted) {
    for (const engine::Component* component : of.liveComponents())
      if (component && Counts(*component)) counted.push_back(component);
  });
}

}  // namespace

VillageProgress VillageProgress::Count(const engine::Scene& scene) {
  VillageProgress progress;
  // The list can still hold components already marked for destruction, so they are left out here.
  for (const engine::Component* component : CountedComponents(scene))
    if (!component->destroyRequested()) progress.Add(*component);
  return progress;
}

void VillageProgress::Add(const engine::Component& component) {
  const std::type_info& type = typeid(component);
  if (type == typeid(House)) {
    const int hp = static_cast<const House&>(component).GetCurrentHp();
    ++housesTotal;
    houses += hp <= 0;
    // Hit points below zero add nothing: houses at 10, 0 and -3 give two down and 10 points left.
    housesHp += std::max(0, hp);
  } else if (type == typeid(Chunk)) {
    ++chunksTotal;
    chunks += static_cast<const Chunk&>(component).IsUnlocked();
  } else if (type == typeid(CraftTask)) {
    const CraftTask& craft = static_cast<const CraftTask&>(component);
    ++craftsTotal;
    // A task without steps counts as finished at once.
    crafts += craft.GetCurrentStep() >= craft.StepCount();
  } else if (type == typeid(PurchaseAnimal)) {
    ++pensTotal;
    pens += static_cast<const PurchaseAnimal&>(component).IsUnlocked();
  }
}
