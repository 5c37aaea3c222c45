#pragma once
// The rebuild site shown on an area once its house is destroyed: a structure built in steps, each paid
// one unit at a time in one resource kind. A finished step bounces its part in, gives experience and
// pauses payments for 2 seconds; every payment saves the world record.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/multicast.h"
#include "platform/render/text_label.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/game_object.h"
#include "resources/crop_type.h"
#include "world/craft_data.h"

class CraftTask : public engine::Component {
 public:
  using CraftData = CraftTaskCraftData;

  // Raised after a payment completes a step (the last one included), once the task has moved on.
  static engine::Multicast<CraftTask*> OnStepCompleted;

  class Step {
   public:
    Step() = default;
    Step(engine::Transform* build, int resource) : building(build), initialResource(resource) {}

    engine::Transform* UnlockObject() const { return unlock.get(); }
    engine::Transform* Building() const { return building.get(); }
    std::int32_t InitialResource() const { return initialResource; }
    std::int32_t Exp() const { return exp; }
    std::int32_t CurrentStep() const { return currentStep; }

    engine::Ref<engine::Transform> unlock;
    engine::Ref<engine::Transform> building;
    std::int32_t initialResource = 0;
    std::int32_t exp = 0;
    std::int32_t currentStep = 0;

    static void Describe(engine::RecordFields<Step>& fields);
  };

  // Authored
  CropType cropType = CropType::Coin;
  std::vector<Step> steps;
  engine::Ref<engine::GameObject> lockedElements;  // the price board
  engine::Ref<engine::TextLabel> priceText;
  std::int32_t exp = 0;
  engine::Ref<engine::GameObject> model;

  void Awake() override;

  void TryUnlock();
  bool TryUseResources() const;
  bool GetLock() const { return isUnlock; }
  void SetCraftData(int setStep, int setCurrentPrice);
  std::pair<int, int> LoadCraftData() const;
  void Init(int setCurrentPrice) { currentPrice = setCurrentPrice; }
  void DisplayCraft();
  void EnabledModel(bool flag);
  std::int32_t GetCurrentResource() const { return currentPrice; }
  std::int32_t GetCurrentStep() const { return currentStep; }
  int StepCount() const { return static_cast<int>(steps.size()); }
  void ManualStart() {}
  void ManualUpdate() {}

 private:
  bool TryStepUp() const { return currentStep == StepCount(); }
  void SetAnimation(int index);
  void ShowPrice();

  std::int32_t currentPrice = 0;
  std::int32_t currentStep = 0;
  bool isUnlock = false;
};

// Authoring containers that nothing reads: a craft description and a list of them.
class CraftInfo : public engine::Component {
 public:
  std::int32_t initialResource = 0;
  std::vector<engine::Ref<engine::Transform>> steps;
  std::int32_t InitialResource() const { return initialResource; }
  const std::vector<engine::Ref<engine::Transform>>& Steps() const { return steps; }
};

class CraftData : public engine::Component {
 public:
  std::vector<engine::Ref<CraftInfo>> CraftTasks;
};
