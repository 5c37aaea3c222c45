#include "platform/render/text_label.h"

#include <algorithm>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(TextLabel, fields) {
  fields.Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("alignment", &TextLabel::alignment,
             fieldchecks::EnumBetween(TextAlignment::UpperLeft, TextAlignment::LowerRight))
      .Field("faceCamera", &TextLabel::faceCamera)
      .Field("outlineWidth", &TextLabel::outlineWidth)
      .Field("outlineColor", &TextLabel::outlineColor);
}

namespace {
std::vector<TextLabel*>& ShownLabels() {
  static std::vector<TextLabel*> shown;
  return shown;
}

uint64_t& Generation() {
  static uint64_t generation = 0;
  return generation;
}
}  // namespace

const std::vector<TextLabel*>& TextLabel::Shown() {
  return ShownLabels();
}

uint64_t TextLabel::ShownGeneration() {
  return Generation();
}

void TextLabel::OnEnable() {
  ++Generation();
  if (std::find(ShownLabels().begin(), ShownLabels().end(), this) == ShownLabels().end())
    ShownLabels().push_back(this);
}

void TextLabel::OnDisable() {
  ++Generation();
  std::erase(ShownLabels(), this);
}

TextLabel::~TextLabel() {
  std::erase(ShownLabels(), this);
}

}  // namespace engine
