#pragma once
// Pays into a land chunk on every physics step of contact with its trigger, unthrottled.
#include "platform/scene/component.h"

class PlayerDetection : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override;
};
