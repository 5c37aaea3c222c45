/*
 * Turns touched crops into inventory credit and a visible pile. Take credits and hides the crop,
 * then StackItems places a pooled copy above preObject, which is either the last item placed or
 * the base point of a new column. The size of resources tells when a column is full, and index
 * selects the next base point. Start must set the first base point, for nothing is shown while
 * preObject is null.
 */
#include "resources/stack_item.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"
#include "resources/data_manager.h"
#include "resources/inventory_manager.h"
#include "resources/object_pool.h"
#include "sound/sound_effect.h"

VILLAGE_COMPONENT(StackItem, fields) {
  fields.Field("parent", &StackItem::parent)
      .Field("cabbageSize", &StackItem::cabbageSize)
      .Field("carrotSize", &StackItem::carrotSize)
      .Field("soundEffect", &StackItem::soundEffect)
      .Field("stackPrents", &StackItem::stackPrents);
}

void StackItem::Start() {
  if (stackPrents.empty())
    engine::Log::Error("StackItem on " + gameObject().path() + ": stackPrents is empty");
  else
    preObject = stackPrents[0];
  if (SoundEffect* sound = soundEffect.get()) sound->SetAudio();
}

void StackItem::Update() {
  if (SoundEffect* sound = soundEffect.get()) sound->ManualUpdate(engine::Time::deltaTime());
}

void StackItem::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Cabbage"))
    Take(other, CropType::Cabbage);
  else if (other.CompareTag("Carrot"))
    Take(other, CropType::Carrot);
}

void StackItem::Take(engine::Collider& other, CropType type) {
  if (InventoryManager* inventory = InventoryManager::Instance.get()) inventory->CropHarvestCallback(type);
  other.gameObject().SetActive(false);
  StackItems(type);
}

void StackItem::StackItems(CropType type) {
  // Played ahead of the checks, so the sound is heard even when no copy can be placed.
  if (SoundEffect* sound = soundEffect.get()) sound->PlaySE();
  const DataManager* catalogue = DataManager::instance.get();
  const engine::GameObject* original = catalogue ? catalogue->GetCropGameObjectFromCropType(type) : nullptr;
  if (!original) {
    engine::Log::Error("StackItem on " + gameObject().path() + ": no resource object for " +
                       CropTypeName(type));
    return;
  }
  const engine::GameObject* below = preObject.get();
  if (!below) return;  // every column is full
  // Each height builds on the object below: with a step of 0.3 the first item sits 0.3 above the
  // base point and the eighth 2.4 above it.
  const engine::Vector3 place = below->transform().position() + engine::Vector3(0, HeightStep(type), 0);
  engine::GameObject& copy =
      ObjectPool::instance().GetGameObject(*original, place, below->transform().rotation());
  // Needed for reused copies too, as the pool leaves them under whatever parent they had.
  copy.transform().SetParent(parent.get(), true);
  preObject.Reset(&copy);
  resources.emplace_back(&copy);
  // The eighth item moves index to 1, so the ninth starts on stackPrents[1]. With two base points
  // the sixteenth moves it to 2, preObject becomes null and later items stop at the check above.
  if (resources.size() % kColumnHeight == 0) {
    ++index;
    preObject =
        index < static_cast<int>(stackPrents.size()) ? stackPrents[index] : engine::Ref<engine::GameObject>();
  }
}
