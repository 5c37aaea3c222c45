/*
 * Registers the text element's fields by name with the component registry; the alignment alone
 * carries a check, which sets upper left and lower right as its bounds.
 */
#include "platform/ui/ui_text.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(UIText, fields) {
  fields.Field("text", &UIText::text)
      .Field("color", &UIText::color)
      .Field("fontSize", &UIText::fontSize)
      .Field("alignment", &UIText::alignment,
             fieldchecks::EnumBetween(TextAlignment::UpperLeft, TextAlignment::LowerRight))
      .Field("outlineWidth", &UIText::outlineWidth)
      .Field("outlineColor", &UIText::outlineColor)
      .Field("raycastTarget", &UIText::raycastTarget);
}

}  // namespace engine
