#pragma once
// One slot of the inventory display: the kind's icon and the amount owned.
#include <cstdint>

#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

class UICropContainer : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::UIText> amountText;

  void ConFigure(const engine::Sprite& item, std::int32_t amount);
  void UpdateDisplay(std::int32_t amount);
};
