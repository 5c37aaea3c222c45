/*
 * Lists the fields of a text label that scene data can set.
 */
#include "platform/render/text_label.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(TextLabel, fields) {
  // The range check keeps alignment within 0 to 8, so the placement helpers return only -1, 0 or
  // 1.
  fields.Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("alignment", &TextLabel::alignment,
             fieldchecks::EnumBetween(TextAlignment::UpperLeft, TextAlignment::LowerRight))
      .Field("faceCamera", &TextLabel::faceCamera)
      .Field("outlineWidth", &TextLabel::outlineWidth)
      .Field("outlineColor", &TextLabel::outlineColor);
}

}  // namespace engine
