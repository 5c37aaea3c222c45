#pragma once
// A fill-circle task filled by whoever stands in it (the player, racoons): one unit per physics step
// of contact, out of `fillDelay`. A completion gives `Exp` experience 1.3 seconds later (real time)
// and an anger burst at the task.
#include <cstdint>

#include "village/fill_circle_task.h"

class SubTask : public FillCircleTask {
 public:
  float fillDelay = 400;
  engine::Ref<engine::Transform> escapePoint;
  std::int32_t Exp = 0;

  static constexpr int kAngerParticles = 6;
  static constexpr float kExpDelaySeconds = 1.3f;

  void TryTask() override;
  engine::Vector3 GetEscapePoint() const;

 private:
  void CompleteTask();
  engine::Routine Respown() override;
};

// A marker that scenes may carry on task objects; no behaviour.
class Task : public engine::Component {};
