#pragma once
// One area of the stage: a house, optionally a craft task, a camera point and four walls. It opens when
// the player's level reaches its cap.
#include <cstdint>
#include <utility>

#include "analytics/adjust_wrapper.h"
#include "platform/core/multicast.h"
#include "platform/scene/game_object.h"

class AreaWalls;
class CraftTask;
class House;
class Stage;

class Area : public engine::Component {
 public:
  // Both events are shared by all areas and carry no argument, so a listener cannot tell from the
  // call which area raised them.
  static engine::Multicast<> OnUnlocked;
  static engine::Multicast<> OnPriceChanged;

  // Authored
  engine::Ref<engine::GameObject> unlockedElements;
  engine::Ref<engine::GameObject> lockedElements;
  engine::Ref<AreaWalls> areaWalls;
  std::int32_t levelCap = 1;
  engine::Ref<House> house;
  engine::Ref<engine::Transform> cameraPos;
  engine::Ref<CraftTask> craftTask;  // may be none

  void Start() override;

  void Initialize();
  void InitializeLevelUp();
  void TryUnlock();
  void DisableUnLockElement();
  void DisplayElements();
  bool IsUnlocked() const { return unlocked; }
  void UpdateWalls(int configuration);
  // Null when no camera point is set.
  engine::Transform* GetCameraPos() const { return cameraPos.get(); }
  House* GetHouse() const { return house.get(); }
  void SetStage(Stage* stage);
  void SetAdjust(Tovax::HyperCasual::AdjustWrapper* adjust, int index);
  // Fetches nothing: it only tells whether the area has a craft task.
  bool TryGetCraftData() const { return static_cast<bool>(craftTask); }
  void InitCraft(int resouce);
  void SetCraftData(int setStep, int setCurrentPrice);
  std::pair<int, int> LoadCraftData() const;
  int GetCraftCurrentStep() const;
  int GetCraftCurrentResource() const;

 private:
  void Unlock(bool triggerAction);
  void EnabledCraft();

  bool unlocked = false;
  engine::Subscription craftEnabled_;
};
