#pragma once
// A picture in the user interface, stretched over its rectangle and tinted by `color`. A Filled
// image shows only `fillAmount` (0 to 1) of itself, cut horizontally, vertically or around its
// centre. Without a sprite it is a plain rectangle of its colour. In scene files `type` is written
// "imageType" (a component entry's "type" names the component).
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);
  // Sizes the rectangle to the sprite's size in pixels (user-interface units).
  void SetNativeSize();

  // Authored as "fillAmount"; read and write it through fillAmount()/SetFillAmount().
  float fillAmount_ = 1;
};

}  // namespace engine
