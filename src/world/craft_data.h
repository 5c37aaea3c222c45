#pragma once
// The saved progress of one craft task: the remaining price of its current step and the number of steps
// already built. Declared here so that the world record does not need the whole craft task; the craft
// task names it CraftTask::CraftData.
#include <cstdint>

class CraftTaskCraftData {
 public:
  CraftTaskCraftData(std::int32_t resource, std::int32_t step)
      : initialResource(resource), currentStep(step) {}

  std::int32_t InitialResource() const { return initialResource; }
  std::int32_t CurrentStep() const { return currentStep; }
  bool operator==(const CraftTaskCraftData&) const = default;

 private:
  std::int32_t initialResource;
  std::int32_t currentStep;
};
