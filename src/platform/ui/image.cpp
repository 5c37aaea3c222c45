/*
 * Registers the authored fields of a picture and changes its fill and size. The fill share is
 * clamped to 0 to 1 when set, and sizing to the sprite goes through the element's UITransform.
 */
#include "platform/ui/image.h"

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(Image, fields) {
  fields.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("imageType", &Image::type, fieldchecks::EnumBetween(ImageType::Simple, ImageType::Filled))
      .Field("fillMethod", &Image::fillMethod,
             fieldchecks::EnumBetween(FillMethod::Horizontal, FillMethod::Radial360))
      .Field("fillAmount", &Image::fillAmount_)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect)
      .Field("raycastTarget", &Image::raycastTarget);
}

void Image::SetFillAmount(float value) {
  fillAmount_ = math::Clamp01(value);
}

void Image::SetNativeSize() {
  Vector2 native = sprite.nativeSize();
  // A sprite without a size leaves the rectangle as it was instead of shrinking it to nothing.
  if (native.x <= 0 || native.y <= 0) return;
  UITransform& rect = rectTransform();
  // With both anchors on one point the parent's size adds nothing, so sizeDelta alone is the
  // element's size.
  rect.anchorMax = rect.anchorMin;
  rect.sizeDelta = native;
}

}  // namespace engine
