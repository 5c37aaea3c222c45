/*
 * Shows an area as locked or open and links its house to its craft task. When the house raises
 * OnEnabledCraft, the area brings up the rebuild site; an area loaded with its house already at 0
 * hit points goes straight to that state. The other methods mostly pass calls on to the house,
 * walls or craft task, and do nothing or return zeros when that part is not set.
 */
#include "world/area.h"

#include "platform/scene/registry.h"
#include "world/area_walls.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/world_manager.h"

engine::Multicast<> Area::OnUnlocked;
engine::Multicast<> Area::OnPriceChanged;

namespace {
int PlayerLevel() {
  return WorldManager::Instance ? WorldManager::Instance->GetLevel() : 0;
}
}  // namespace

void Area::Start() {
  if (!house) return;
  craftEnabled_ = house->OnEnabledCraft.Subscribe([this] { EnabledCraft(); });
}

void Area::Initialize() {
  if (PlayerLevel() < levelCap) return;
  Unlock(false);
  // The house needs its saved hit points before this runs. At 0 the collapse is not replayed; the
  // calls below set its end state directly.
  if (!house || house->GetCurrentHp() != 0) return;
  house->UnLock();
  house->DestoryedHouse();
  EnabledCraft();
}

void Area::InitializeLevelUp() {
  if (PlayerLevel() >= levelCap) Unlock(false);
}

// Loading and level-ups pass false, so OnUnlocked is raised only for an opening made through
// TryUnlock.
void Area::Unlock(bool triggerAction) {
  if (unlockedElements) unlockedElements->SetActive(true);
  if (lockedElements) lockedElements->SetActive(false);
  unlocked = true;
  if (triggerAction) OnUnlocked.Invoke();
}

void Area::TryUnlock() {
  if (!WorldManager::Instance || WorldManager::Instance->GetCoins() <= 0) return;
  OnPriceChanged.Invoke();
  if (levelCap >= PlayerLevel()) Unlock(true);
}

void Area::DisableUnLockElement() {
  if (unlockedElements) unlockedElements->SetActive(false);
}

void Area::DisplayElements() {
  if (lockedElements) lockedElements->SetActive(true);
}

void Area::UpdateWalls(int configuration) {
  if (areaWalls) areaWalls->Configiure(configuration);
}

void Area::SetStage(Stage* stage) {
  if (house) house->SetStage(stage);
}

void Area::SetAdjust(Tovax::HyperCasual::AdjustWrapper* adjust, int index) {
  if (house) house->SetAdjust(adjust, index);
}

void Area::InitCraft(int resouce) {
  if (craftTask) craftTask->Init(resouce);
}

void Area::SetCraftData(int setStep, int setCurrentPrice) {
  if (craftTask) craftTask->SetCraftData(setStep, setCurrentPrice);
}

// The pair holds the price first and the step second, the reverse of SetCraftData's parameters.
std::pair<int, int> Area::LoadCraftData() const {
  return craftTask ? craftTask->LoadCraftData() : std::pair{0, 0};
}

int Area::GetCraftCurrentStep() const {
  return craftTask ? craftTask->GetCurrentStep() : 0;
}

int Area::GetCraftCurrentResource() const {
  return craftTask ? craftTask->GetCurrentResource() : 0;
}

void Area::EnabledCraft() {
  if (!craftTask) return;
  // CraftTask::Awake switched the model off, so it has to be switched on again here.
  craftTask->EnabledModel(true);
  craftTask->DisplayCraft();
}

VILLAGE_COMPONENT(Area, fields) {
  fields.Field("unlockedElements", &Area::unlockedElements)
      .Field("lockedElements", &Area::lockedElements)
      .Field("areaWalls", &Area::areaWalls)
      .Field("levelCap", &Area::levelCap)
      .Field("house", &Area::house)
      .Field("cameraPos", &Area::cameraPos)
      .Field("craftTask", &Area::craftTask);
}
