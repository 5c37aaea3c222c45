/*
 * Labels enter a shared list when enabled and leave it when disabled or destroyed, so drawing code
 * can walk the list instead of searching scenes.
 */
#include "platform/render/text_label.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/scene/shown_list.h"

namespace engine {

VILLAGE_COMPONENT(TextLabel, fields) {
  // The bounds on alignment matter because the placement helpers do arithmetic on its number: 8
  // gives right and lower, but 9 would give a vertical placement of -2.
  fields.Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("alignment", &TextLabel::alignment,
             fieldchecks::EnumBetween(TextAlignment::UpperLeft, TextAlignment::LowerRight))
      .Field("faceCamera", &TextLabel::faceCamera)
      .Field("outlineWidth", &TextLabel::outlineWidth)
      .Field("outlineColor", &TextLabel::outlineColor);
}

const std::vector<TextLabel*>& TextLabel::Shown() {
  return ShownList<TextLabel>::All();
}

uint64_t TextLabel::ShownGeneration() {
  return ShownList<TextLabel>::Changes();
}

void TextLabel::OnEnable() {
  ShownList<TextLabel>::Show(this);
}

void TextLabel::OnDisable() {
  ShownList<TextLabel>::Hide(this);
}

TextLabel::~TextLabel() {
  ShownList<TextLabel>::Forget(this);
}

}  // namespace engine
