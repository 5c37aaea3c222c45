/*
 * Turns the scene's live components into a Situation. Read fills in the carried amounts, level and
 * experience first, because boards and guarded houses are worked out from them during the pass.
 * The components come from a per-thread list, gathered again when the scene or its component
 * version changes, and go by exact class to handlers that append a spot, add to the village counts
 * or note a yield. Open circles are only collected during the pass; Finish joins them with their
 * yields.
 */
#include "play/situation_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/scene.h"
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
#include "village/upgrade_board.h"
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
  // A ResourcesItem is preferred to Money when the template has both.
  if (const ResourcesItem* item = prefab->GetComponentInChildren<ResourcesItem>(true))
    return item->currentCropType;
  if (const Money* money = prefab->GetComponentInChildren<Money>(true)) return money->currentCropType;
  return std::nullopt;
}

// What a producer spills, filed under its SubTask until Finish. An empty `resource` means that the
// template was missing or held neither kind of pick-up.
struct Yield {
  std::optional<CropType> resource;
  int count = 0;
  bool cropPatch = false;
};

const engine::GameObject* ObjectOf(const engine::Transform* transform) {
  return transform ? &transform->gameObject() : nullptr;
}

// "Area3 house": the name of the area the object belongs to, else the object's own name.
std::string AreaNamed(const engine::GameObject& object, const char* what) {
  if (const Area* area = object.GetComponentInParent<Area>(true)) return area->gameObject().name + what;
  return object.name;
}

// An empty reference counts as hidden.
bool Shown(const engine::Ref<engine::GameObject>& part) {
  return part && part->activeInHierarchy();
}

// The kinds of component a pass reads; everything else is passed over.
enum class Kind {
  Other,
  Chunk,
  Craft,
  Pen,
  House,
  Upgrade,
  Task,
  Item,
  Money,
  Obstacle,
  Farm,
  Bbq,
  TrashBox,
  Person
};

// The match is exact: a class derived from a listed one comes out as Other and is not read. A new
// class to read needs a Kind, a row here and a case in Pass::Visit.
Kind KindOfType(const std::type_info& type) {
  const std::pair<const std::type_info*, Kind> kinds[] = {{&typeid(Chunk), Kind::Chunk},
                                                          {&typeid(CraftTask), Kind::Craft},
                                                          {&typeid(PurchaseAnimal), Kind::Pen},
                                                          {&typeid(House), Kind::House},
                                                          {&typeid(UpgradeBoard), Kind::Upgrade},
                                                          {&typeid(SubTask), Kind::Task},
                                                          {&typeid(ResourcesItem), Kind::Item},
                                                          {&typeid(Money), Kind::Money},
                                                          {&typeid(DisruptionObject), Kind::Obstacle},
                                                          {&typeid(Farm), Kind::Farm},
                                                          {&typeid(BBQ), Kind::Bbq},
                                                          {&typeid(TrashBox), Kind::TrashBox},
                                                          {&typeid(PersonReaction), Kind::Person}};
  for (const auto& [known, kind] : kinds)
    if (type == *known) return kind;
  return Kind::Other;
}

// The kind of a component's exact class. Comparing type_info objects may compare their names, so each
// class is compared once and then found by the address of its type_info (per thread: runs may share a
// process).
Kind KindOf(const engine::Component& component) {
  thread_local std::unordered_map<const std::type_info*, Kind> known;
  const std::type_info& type = typeid(component);
  auto found = known.find(&type);
  // Other is remembered as well, so a class of no interest goes through the table only once per
  // thread.
  if (found == known.end()) found = known.emplace(&type, KindOfType(type)).first;
  return found->second;
}

// The components of the kinds a pass reads, in creation order, gathered once for each state of the
// scene's component list (a pass then costs what those components cost, not the whole scene).
struct Readable {
  // Not owned; it holds for the component list version it was gathered from.
  const engine::Component* component;
  Kind kind;
};
// The reference returned is to this thread's only cache: a later call for another scene, or after
// the component list changed, overwrites what it refers to.
const std::vector<Readable>& ReadableComponents(const engine::Scene& scene) {
  struct Gathered {
    const engine::Scene* scene = nullptr;
    uint64_t version = 0;
    std::vector<Readable> components;
  };
  thread_local Gathered gathered;
  // A version is compared only within one scene; a different scene forces a new gathering whatever
  // its number.
  if (gathered.scene != &scene || gathered.version != scene.componentsVersion()) {
    gathered.scene = &scene;
    gathered.version = scene.componentsVersion();
    gathered.components.clear();
    for (const engine::Component* component : scene.liveComponents())
      if (component)
        if (const Kind kind = KindOf(*component); kind != Kind::Other)
          gathered.components.push_back({component, kind});
  }
  return gathered.components;
}

// One pass over every live component of the scene, in creation order, sorted by exact type (no casts).
class Pass {
 public:
  // The situation must already hold the carried amounts and the experience, which Board and
  // OnHouse read.
  explicit Pass(Situation& situation) : situation_(situation) {}

  // `kind` must be what KindOf gave for this component, since the static_casts below rely on it.
  void Visit(const engine::Component& component, Kind kind) {
    const engine::GameObject& object = component.gameObject();
    const bool active = object.activeInHierarchy();
    // These four are handled even when inactive, because their handlers add them to the village
    // counts before they look at `active`.
    switch (kind) {
      case Kind::Chunk:
        return OnChunk(object, static_cast<const Chunk&>(component), active);
      case Kind::Craft:
        return OnCraft(object, static_cast<const CraftTask&>(component), active);
      case Kind::Pen:
        return OnPen(object, static_cast<const PurchaseAnimal&>(component), active);
      case Kind::House:
        return OnHouse(object, static_cast<const House&>(component), active);
      default:
        break;
    }
    // The kinds below are not part of the village counts, so an inactive one has nothing to give.
    if (!active) return;
    switch (kind) {
      case Kind::Upgrade:
        return OnUpgrade(object, static_cast<const UpgradeBoard&>(component));
      case Kind::Task:
        return OnTask(static_cast<const SubTask&>(component));
      case Kind::Item:
        return OnItem(object, static_cast<const ResourcesItem&>(component));
      case Kind::Money:
        return OnMoney(object, static_cast<const Money&>(component));
      case Kind::Obstacle:
        return OnObstacle(object, static_cast<const DisruptionObject&>(component));
      case Kind::Farm:
        return OnFarm(static_cast<const Farm&>(component));
      case Kind::Bbq:
        return OnBbq(static_cast<const BBQ&>(component));
      case Kind::TrashBox:
        return OnTrashBox(static_cast<const TrashBox&>(component));
      case Kind::Person:
        return OnPerson(static_cast<const PersonReaction&>(component));
      default:
        return;
    }
  }

  // Circles last: their yields are known once every producer was seen.
  void Finish() {
    for (const SubTask* task : tasks_) {
      CircleSpot circle;
      const engine::GameObject& object = task->gameObject();
      // The circle goes by its parent's name when it has a parent.
      const engine::Transform* parent = object.transform().parent();
      circle.name = parent ? parent->gameObject().name : object.name;
      circle.zone = SituationReader::ZoneOf(object, "TaskTrigger", 1);
      // A spot's reference is to a non-const object while the pass reads the scene as const, hence
      // the cast; nothing here changes the object through it.
      circle.target.Reset(const_cast<engine::GameObject*>(&object));
      circle.fill = task->fillAmout;
      // A circle that no producer claimed keeps the defaults: no resource, a count of 0 and no
      // crop patch.
      if (auto found = yields_.find(task); found != yields_.end()) {
        circle.yields = found->second.resource;
        circle.yieldCount = found->second.count;
        circle.cropPatch = found->second.cropPatch;
      }
      situation_.circles.push_back(std::move(circle));
    }
  }

 private:
  BoardSpot Board(const engine::GameObject& object, BoardSpot::Kind kind, std::string name, const char* tag,
                  CropType resource, int price) {
    BoardSpot board;
    board.kind = kind;
    board.name = std::move(name);
    board.zone = SituationReader::ZoneOf(object, tag, 1.5f);
    board.target.Reset(const_cast<engine::GameObject*>(&object));
    board.resource = resource;
    board.price = price;
    // The whole amount carried, not capped at the price: 30 coins towards a price of 20 give 30.
    board.held = situation_.Carried(resource);
    return board;
  }

  void OnChunk(const engine::GameObject& object, const Chunk& chunk, bool active) {
    situation_.village.Add(chunk);
    // The count above comes first, so that hidden and unlocked chunks are in the village's totals
    // though they make no board.
    if (!active || chunk.IsUnlocked() || chunk.GetCurrentPrice() <= 0) return;
    situation_.boards.push_back(Board(object, BoardSpot::Kind::Chunk, object.name, "ChunkTrigger",
                                      chunk.cropType, chunk.GetCurrentPrice()));
  }

  void OnCraft(const engine::GameObject& object, const CraftTask& craft, bool active) {
    // Steps count from 0, so with three steps a current step of 3 means that all are done.
    const bool finished = craft.GetCurrentStep() >= craft.StepCount();
    situation_.village.Add(craft);
    if (!active || finished || !Shown(craft.model)) return;
    BoardSpot board = Board(object, BoardSpot::Kind::Craft, AreaNamed(object, " rebuild"), "CraftTrigger",
                            craft.cropType, craft.GetCurrentResource());
    // A locked craft is still listed, marked as paused, so that it does not vanish from the boards
    // between steps.
    board.paused = craft.GetLock();
    situation_.boards.push_back(std::move(board));
  }

  void OnPen(const engine::GameObject& object, const PurchaseAnimal& pen, bool active) {
    situation_.village.Add(pen);
    if (!active || pen.IsUnlocked() || pen.GetCurrentPrice() <= 0) return;
    // A pen's trigger carries the same tag as a chunk's, and its price is in coins.
    situation_.boards.push_back(Board(object, BoardSpot::Kind::Pen, object.name, "ChunkTrigger",
                                      CropType::Coin, pen.GetCurrentPrice()));
  }

  // Upgrades are bought with coins to spare: no reason to gather for them.
  void OnUpgrade(const engine::GameObject& object, const UpgradeBoard& upgrade) {
    // `gathered` is the only field that sets these apart from the other coin boards, besides their
    // kind.
    if (!upgrade.IsOpen() || upgrade.IsMaxed() || upgrade.GetCurrentPrice() <= 0) return;
    const char* what = upgrade.upgrade == UpgradeBoard::Upgrade::MoveSpeed ? "move speed" : "strike power";
    BoardSpot board = Board(object, BoardSpot::Kind::Upgrade, std::string(what) + " upgrade", "ChunkTrigger",
                            CropType::Coin, upgrade.GetCurrentPrice());
    board.gathered = false;
    situation_.boards.push_back(std::move(board));
  }

  void OnHouse(const engine::GameObject& object, const House& house, bool active) {
    const int hp = house.GetCurrentHp();
    situation_.village.Add(house);
    if (!active || hp <= 0) return;
    HouseSpot spot;
    spot.name = AreaNamed(object, " house");
    spot.zone = SituationReader::ZoneOf(object, "HouseTrigger", 3);
    spot.target.Reset(const_cast<engine::GameObject*>(&object));
    spot.hp = hp;
    // At 3 hit points with 40 of 100 experience the house is guarded; at 100 of 100 it is not, nor
    // at the last level, where levelMaxExp is 0.
    spot.guarded = hp <= 3 && situation_.exp < situation_.levelMaxExp;
    situation_.houses.push_back(std::move(spot));
  }

  void OnTask(const SubTask& task) {
    // Only the pointer is kept, for use by Finish in the same pass: the circle's producer may come
    // later in the list.
    if (!task.isComplete && Shown(task.taskElements)) tasks_.push_back(&task);
  }

  void OnItem(const engine::GameObject& object, const ResourcesItem& item) {
    // Resting or ready, a loose item lies there for the taking; only one held in place is not.
    if (!item.isFind || !item.enabled()) return;
    // A large item counts for its amount, cut to a whole number and at least 1, so an amount of 0
    // still gives 1. Any other item counts as 1 whatever its amount says.
    const int amount = item.isLargeAmount ? std::max(1, static_cast<int>(item.amount)) : 1;
    // The values follow the order of PickupSpot's fields: position, target, resource, amount,
    // reach.
    situation_.pickups.push_back({object.transform().position(),
                                  engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&object)),
                                  item.currentCropType, amount, item.radius});
  }

  void OnMoney(const engine::GameObject& object, const Money& money) {
    if (!money.enabled()) return;
    // Money has no amount of its own here: each piece counts as 1.
    situation_.pickups.push_back({object.transform().position(),
                                  engine::Ref<engine::GameObject>(const_cast<engine::GameObject*>(&object)),
                                  money.currentCropType, 1, money.radius});
  }

  void OnObstacle(const engine::GameObject& object, const DisruptionObject& obstacle) {
    if (!obstacle.isEnabled || !Shown(obstacle.currentObject)) return;
    ObstacleSpot spot;
    spot.name = object.name;
    spot.zone = SituationReader::ZoneOf(object, "DisruptionObject", 1);
    // A collider's zone can have a reach as small as 0.5; an obstacle's is raised to at least 1.
    spot.zone.reach = std::max(spot.zone.reach, 1.0f);
    spot.target.Reset(const_cast<engine::GameObject*>(&object));
    situation_.obstacles.push_back(std::move(spot));
  }

  // Who spills what when their circle completes.
  void OnFarm(const Farm& farm) {
    // One entry per circle: if two producers name the same SubTask, the one visited last wins.
    // This holds for the three handlers below too.
    if (farm.subTask)
      yields_[farm.subTask.get()] = {PrefabResource(farm.resourcesPrefab.get()), static_cast<int>(farm.max),
                                     true};
  }
  void OnBbq(const BBQ& bbq) {
    // The count is fixed at 2 here, while the other producers give theirs in `max`.
    if (bbq.subTask) yields_[bbq.subTask.get()] = {PrefabResource(bbq.meatPrefab.get()), 2, false};
  }
  void OnTrashBox(const TrashBox& box) {
    if (box.subTask)
      yields_[box.subTask.get()] = {PrefabResource(ObjectOf(box.resourcesPrefab.get())),
                                    static_cast<int>(box.max), false};
  }
  void OnPerson(const PersonReaction& person) {
    if (person.subTask)
      yields_[person.subTask.get()] = {PrefabResource(person.resourcesPrefab.get()),
                                       static_cast<int>(person.max), false};
  }

  Situation& situation_;
  // Ordered by address, which does not matter because Finish only looks entries up.
  std::map<const SubTask*, Yield> yields_;
  // In the order visited, which becomes the order of the situation's circles.
  std::vector<const SubTask*> tasks_;
};

}  // namespace

Zone SituationReader::ZoneOfCollider(const engine::Collider& collider) {
  const engine::Bounds box = collider.bounds();
  Zone zone;
  zone.box = box;
  zone.hasBox = true;
  // The middle of the box on the ground plane, but the height of the collider's own transform,
  // which need not be the box's centre.
  zone.position = {box.center().x, collider.transform().position().y, box.center().z};
  // The reach is 0.6 of the smaller ground extent and at least 0.5: extents of 3 and 2 give 1.2,
  // while 2 and 0.5 give 0.3, raised to 0.5.
  zone.reach = std::max(0.5f, std::min(box.extents().x, box.extents().z) * 0.6f);
  return zone;
}

Zone SituationReader::ZoneOf(const engine::GameObject& object, const char* tag, float fallbackReach) {
  // The tag is looked for on the collider's own object, so a tag on `object` alone does not cover
  // the colliders of its children.
  auto tagged = [tag](const engine::Collider& collider) {
    return collider.enabled() && collider.gameObject().CompareTag(tag);
  };
  if (const engine::Collider* collider = object.FindComponentInChildren<engine::Collider>(tagged))
    return ZoneOfCollider(*collider);
  // hasBox stays false here, so whoever uses the zone has only the point and the reach to go by.
  Zone zone;
  zone.position = object.transform().position();
  zone.reach = fallbackReach;
  return zone;
}

Situation SituationReader::Read(const engine::Scene& scene) {
  Situation situation;
  const InventoryManager* inventory = InventoryManager::Instance.get();
  // The index doubles as the CropType value, so the kinds must be numbered from 0 without gaps up
  // to kResourceKinds. Without an inventory all amounts are 0.
  for (int kind = 0; kind < kResourceKinds; ++kind)
    situation.carried[kind] = inventory ? inventory->GetResourcesAmount(static_cast<CropType>(kind)) : 0;
  // Without a world manager the defaults stay: level 1, no experience and nothing to fill.
  if (const WorldManager* world = WorldManager::Instance.get()) {
    situation.level = world->GetLevel();
    situation.exp = world->GetExp();
    // Levels count from 1. With ten rows, level 10 is looked up and level 11 is not; it gets 0,
    // which ExperienceFull reads as nothing left to fill.
    const bool hasRow = world->GetLevel() >= 1 && world->GetLevel() <= world->GetExpListCount();
    situation.levelMaxExp = hasRow ? world->GetCurrentLevelMaxExpSO() : 0;
  }
  Pass pass(situation);
  for (const Readable& readable : ReadableComponents(scene))
    if (!readable.component->destroyRequested()) pass.Visit(*readable.component, readable.kind);
  pass.Finish();
  return situation;
}

}  // namespace play
