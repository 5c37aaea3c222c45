#pragma once
// The top bar's coin counter: the coins the inventory holds, refreshed whenever the amount changes.
#include "platform/ui/ui_text.h"

class CarriedCoinsText : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::UIText> text;

  void Update() override;

 private:
  int shown_ = -1;
};
