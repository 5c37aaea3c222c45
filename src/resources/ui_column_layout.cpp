/*
 * Places active children by a running top edge measured from the parent's upper left corner,
 * skipping those without a UITransform.
 */
#include "resources/ui_column_layout.h"

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

void UIColumnLayout::Arrange() {
  float top = -paddingTop;
  for (engine::Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    auto* rect = child->gameObject().GetComponent<engine::UITransform>();
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->SetAnchoredPosition({paddingLeft, top});
    // Offsets grow downwards as negatives: with no padding, spacing 12 and heights of 50, the tops
    // are 0, -62 and -124.
    top -= rect->size().y + spacing;
  }
}

VILLAGE_COMPONENT(UIColumnLayout, fields) {
  fields.Field("spacing", &UIColumnLayout::spacing)
      .Field("paddingTop", &UIColumnLayout::paddingTop)
      .Field("paddingLeft", &UIColumnLayout::paddingLeft);
}
