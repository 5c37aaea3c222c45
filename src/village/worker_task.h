#pragma once
// A fill-circle task filled by arrivals (horses): each TryTask adds 1/`number`, so `number` arrivals
// complete it; the experience comes at once. Its reopening shows the open elements again but leaves
// `isComplete` set.
#include <cstdint>

#include "village/fill_circle_task.h"

class WorkerTask : public FillCircleTask {
 public:
  std::int32_t Exp = 0;
  float number = 1;

  // Sums of thirds and the like fall just short of 1.
  static constexpr float kFullGauge = 0.999f;

  void TryTask() override;

 private:
  void CompleteTask();
  engine::Routine Respown() override;
};
