/*
 * Fills one slot; ConFigure sets the icon and passes the amount on to UpdateDisplay, and an
 * unassigned icon or text is skipped.
 */
#include "resources/ui_crop_container.h"

#include <string>

#include "platform/scene/registry.h"

void UICropContainer::ConFigure(const engine::Sprite& item, std::int32_t amount) {
  if (icon) icon->sprite = item;
  UpdateDisplay(amount);
}

void UICropContainer::UpdateDisplay(std::int32_t amount) {
  if (amountText) amountText->SetText(std::to_string(amount));
}

VILLAGE_COMPONENT(UICropContainer, fields) {
  fields.Field("icon", &UICropContainer::icon).Field("amountText", &UICropContainer::amountText);
}
