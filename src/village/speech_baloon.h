#pragma once
// Shakes a speech balloon in place, for ever.
#include <cstdint>

#include "platform/scene/component.h"

class SpeechBaloon : public engine::Component {
 public:
  float strength = 3;
  float duration = 0.5f;
  std::int32_t vibrato = 30;

  void Start() override;
};
