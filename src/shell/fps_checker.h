#pragma once
// Shows the frame rate in a UI text: the mean of the per-frame rates over each interval, with two
// decimals, on the real clock (the game clock stops while the settings panel is open).
#include <cstdint>

#include "platform/ui/ui_text.h"

class FpsChecker : public engine::Component {
 public:
  engine::Ref<engine::UIText> text;
  float Interval = 0.1f;

  void Update() override;
  float fps() const { return _fps; }

 private:
  float _time_cnt = 0;
  std::int32_t _frames = 0;
  float _time_mn = 0;
  float _fps = 0;
};
