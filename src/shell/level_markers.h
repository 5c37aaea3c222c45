#pragma once
// Markers that level content may carry; they have no behaviour.
#include "platform/scene/component.h"

class Goal : public engine::Component {};

class Enemy : public engine::Component {
 public:
  float power = 10;
};

class DeathTrigger : public engine::Component {};

class DebugKit : public engine::Component {};
