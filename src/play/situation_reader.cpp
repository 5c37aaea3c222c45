#include "play/situation_reader.h"

#include <algorithm>
#include <map>

#include "platform/physics/collider.h"
#include "platform/scene/transform.h"
#include "resources/inventory_manager.h"
#include "resources/money.h"
#include "resources/resources_item.h"
#include "village/bbq.h"
#include "village/disruption_object.h"
#include "village/farm.h"
#include "village/person_reaction.h"
#include "village/sub_task.h"
#include "village/trash_box.h"
#include "world/area.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/purchase_animal.h"
#include "world/world_manager.h"

namespace play {
namespace {

// The resource a pick-up template brings, looked up on the template and its children.
std::optional<CropType> PrefabResource(const engine::GameObject* prefab) {
  if (!prefab) return std::nullopt;
  if (const ResourcesItem* item = prefab->GetComponentInChildren<ResourcesItem>(true)) return item->currentCropType;
  if (const Money* money = prefab->GetComponentInChildren<Money>(true)) return money->currentCropType;
  return std::nullopt;
}

struct Yield {
  std::optional<CropType> resource;
  int count = 0;
  bool cropPatch = false;
};

const engine::GameObject* ObjectOf(const engine::Transform* transform) {
  return transform ? &transform->gameObject() : nullptr;
}

// Who spills what when their circle completes.
void NoteYields(const engine::GameObject& object, std::map<const SubTask*, Yield>& yields) {
  if (const Farm* farm = object.GetComponent<Farm>(); farm && farm->subTask)
    yields[farm->subTask.get()] = {PrefabResource(farm->resourcesPrefab.get()), static_cast<int>(farm->max), true};
  if (const BBQ* bbq = object.GetComponent<BBQ>(); bbq && bbq->subTask)
    yields[bbq->subTask.get()] = {PrefabResource(bbq->meatPrefab.get()), 2, false};
  if (const TrashBox* box = object.GetComponent<TrashBox>(); box && box->subTask)
    yields[box->subTask.get()] = {PrefabResource(ObjectOf(box->resourcesPrefab.get())), static_cast<int>(box->max),
                                  false};
  if (const PersonReaction* person = object.GetComponent<PersonReaction>(); person && person->subTask)
    yields[person->subTask.get()] = {PrefabResource(person->resourcesPrefab.get()), static_cast<int>(person->max),
                                     false};
}

// "Area3 house": the name of the area the object belongs to, else the object's own name.
std::string AreaNamed(const engine::GameObject& object, const char* what) {
  if (const Area* area = object.GetComponentInParent<Area>(true)) return area->gameObject().name + what;
  return object.name;
}

bool Shown(const engine::Ref<engine::GameObject>& part) { return part && part->activeInHierarchy(); }

}  // namespace

Zone SituationReader::ZoneOfCollider(const engine::Collider& collider) {
  const engine::Bounds box = collider.bounds();
  Zone zone;
  zone.box = box;
  zone.hasBox = true;
  zone.position = {box.center().x, collider.transform().position().y, box.center().z};
  zone.reach = std::max(0.5f, std::min(box.extents().x, box.extents().z) * 0.6f);
  return zone;
}

Zone SituationReader::ZoneOf(const engine::GameObject& object, const char* tag, float fallbackReach) {
  for (const engine::Collider* collider : object.GetComponentsInChildren<engine::Collider>())
    if (collider->enabled() && collider->gameObject().CompareTag(tag)) return ZoneOfCollider(*collider);
  Zone zone;
  zone.position = object.transform().position();
  zone.reach = fallbackReach;
  return zone;
}

Situation SituationReader::Read(const engine::Scene& scene) {
  Situation situation;
  const InventoryManager* inventory = InventoryManager::Instance.get();
  for (int kind = 0; kind < kResourceKinds; ++kind)
    situation.carried[kind] = inventory ? inventory->GetResourcesAmount(static_cast<CropType>(kind)) : 0;
  const WorldManager* world = WorldManager::Instance.get();
  if (world) {
    situation.level = world->GetLevel();
    situation.exp = world->GetExp();
    const bool hasRow = world->GetLevel() >= 1 && world->GetLevel() <= world->GetExpListCount();
    situation.levelMaxExp = hasRow ? world->GetCurrentLevelMaxExpSO() : 0;
  }
  const int coinCounter = world ? world->GetCoins() : 0;

  std::map<const SubTask*, Yield> yields;
  std::vector<const SubTask*> tasks;
  scene.VisitObjects([&](engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    NoteYields(object, yields);
    if (const Chunk* chunk = object.GetComponent<Chunk>(); chunk && !chunk->IsUnlocked() && chunk->GetCurrentPrice() > 0) {
      BoardSpot board;
      board.kind = BoardSpot::Kind::Chunk;
      board.name = object.name;
      board.zone = ZoneOf(object, "ChunkTrigger", 1.5f);
      board.target.Reset(&object);
      board.resource = chunk->cropType;
      board.price = chunk->GetCurrentPrice();
      board.held = situation.Carried(chunk->cropType);
      situation.boards.push_back(std::move(board));
    }
    if (const CraftTask* craft = object.GetComponent<CraftTask>();
        craft && Shown(craft->model) && craft->GetCurrentStep() < craft->StepCount()) {
      BoardSpot board;
      board.kind = BoardSpot::Kind::Craft;
      board.name = AreaNamed(object, " rebuild");
      board.zone = ZoneOf(object, "CraftTrigger", 1.5f);
      board.target.Reset(&object);
      board.resource = craft->cropType;
      board.price = craft->GetCurrentResource();
      board.held = situation.Carried(craft->cropType);
      board.paused = craft->GetLock();
      situation.boards.push_back(std::move(board));
    }
    if (const PurchaseAnimal* pen = object.GetComponent<PurchaseAnimal>();
        pen && !pen->IsUnlocked() && pen->GetCurrentPrice() > 0) {
      BoardSpot board;
      board.kind = BoardSpot::Kind::Pen;
      board.name = object.name;
      board.zone = ZoneOf(object, "AnimalTrigger", 1.5f);
      board.target.Reset(&object);
      board.resource = CropType::Coin;
      board.price = pen->GetCurrentPrice();
      board.held = coinCounter;
      situation.boards.push_back(std::move(board));
    }
    if (const House* house = object.GetComponent<House>(); house && house->GetCurrentHp() > 0) {
      HouseSpot spot;
      spot.name = AreaNamed(object, " house");
      spot.zone = ZoneOf(object, "HouseTrigger", 3);
      spot.target.Reset(&object);
      spot.hp = house->GetCurrentHp();
      spot.guarded = spot.hp <= 3 && situation.exp < situation.levelMaxExp;
      situation.houses.push_back(std::move(spot));
    }
    if (const SubTask* task = object.GetComponent<SubTask>();
        task && !task->isComplete && Shown(task->taskElements))
      tasks.push_back(task);
    for (const ResourcesItem* item : object.GetComponents<ResourcesItem>()) {
      if (item->isGetting || !item->enabled()) continue;
      const int amount = item->isLargeAmount ? std::max(1, static_cast<int>(item->amount)) : 1;
      situation.pickups.push_back({object.transform().position(), engine::Ref<engine::GameObject>(&object),
                                   item->currentCropType, amount});
    }
    for (const Money* money : object.GetComponents<Money>()) {
      if (money->isGetting || !money->enabled()) continue;
      situation.pickups.push_back(
          {object.transform().position(), engine::Ref<engine::GameObject>(&object), money->currentCropType, 1});
    }
    if (const DisruptionObject* obstacle = object.GetComponent<DisruptionObject>();
        obstacle && obstacle->isEnabled && Shown(obstacle->currentObject)) {
      ObstacleSpot spot;
      spot.name = object.name;
      spot.zone = ZoneOf(object, "DisruptionObject", 1);
      spot.zone.reach = std::max(spot.zone.reach, 1.0f);
      spot.target.Reset(&object);
      situation.obstacles.push_back(std::move(spot));
    }
  });
  // Circles last: their yields are known once every producer was seen.
  for (const SubTask* task : tasks) {
    CircleSpot circle;
    const engine::GameObject& object = task->gameObject();
    const engine::Transform* parent = object.transform().parent();
    circle.name = parent ? parent->gameObject().name : object.name;
    circle.zone = ZoneOf(object, "TaskTrigger", 1);
    circle.target.Reset(const_cast<engine::GameObject*>(&object));
    circle.fill = task->fillAmout;
    if (auto found = yields.find(task); found != yields.end()) {
      circle.yields = found->second.resource;
      circle.yieldCount = found->second.count;
      circle.cropPatch = found->second.cropPatch;
    }
    situation.circles.push_back(std::move(circle));
  }
  return situation;
}

}  // namespace play
