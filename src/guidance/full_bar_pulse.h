#pragma once
// Pulses the experience bar's fill while it is full and the level waits for a house to come down,
// so that a full bar that does nothing by itself asks for the next step.
#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/ui/slider.h"

class FullBarPulse : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::Slider> gauge;
  engine::Color pulseColor{1, 0.93f, 0.35f, 1};
  float seconds = 0.9f;

  void Update() override;
  bool pulsing() const { return pulsing_; }

 private:
  bool pulsing_ = false;
  bool haveBase_ = false;
  engine::Color base_{0, 0, 0, 1};
};
