#include "world/village_progress.h"

#include <algorithm>
#include <typeinfo>

#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/purchase_animal.h"

VillageProgress VillageProgress::Count(const engine::Scene& scene) {
  VillageProgress progress;
  for (const engine::Component* component : scene.liveComponents())
    if (component && !component->destroyRequested()) progress.Add(*component);
  return progress;
}

void VillageProgress::Add(const engine::Component& component) {
  const std::type_info& type = typeid(component);
  if (type == typeid(House)) {
    const int hp = static_cast<const House&>(component).GetCurrentHp();
    ++housesTotal;
    houses += hp <= 0;
    housesHp += std::max(0, hp);
  } else if (type == typeid(Chunk)) {
    ++chunksTotal;
    chunks += static_cast<const Chunk&>(component).IsUnlocked();
  } else if (type == typeid(CraftTask)) {
    const CraftTask& craft = static_cast<const CraftTask&>(component);
    ++craftsTotal;
    crafts += craft.GetCurrentStep() >= craft.StepCount();
  } else if (type == typeid(PurchaseAnimal)) {
    ++pensTotal;
    pens += static_cast<const PurchaseAnimal&>(component).IsUnlocked();
  }
}
