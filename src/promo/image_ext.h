#pragma once
#include "platform/ui/image.h"

namespace Cinema {

class ImageExt {
 public:
  // Replaces the alpha of the image's colour, keeping red, green and blue.
  static void SetAlpha(engine::Image* image, float alpha);
};

}  // namespace Cinema
